#pragma once
// The game scene of tests/game with the panels the screens live on below its UI root, and plain
// stand-ins for the toolkit's elements (a label, a rectangle, an image, a control) that carry the
// members the screens change.
#include <string>

#include "engine/core/object.h"
#include "tests/game/game_fixture.h"

// One element with every member a screen writes.
struct fake_element : eng::component {
  std::string text;
  eng::vec2 size{0, 0};
  eng::color color{1, 1, 1, 1};
  std::string picture;
  bool interactable = true;
  void visit(eng::field_visitor& v) override {
    v("text", text);
    v("size", size);
    v("color", color);
    v("picture", picture);
    v("interactable", interactable);
  }
};

class screens_fixture : public game_fixture {
 protected:
  // Builds the scene and a panel tree under "ui": main, main/mode, game, game/gameOver, clear,
  // rayCover, tut0_first (all but main closed).
  void build_screens(bool start = false) {
    build(start);
    ui_root = rt.find("ui");
    for (const char* p : {"main", "game", "clear", "rayCover", "tut0_first", "pop_rate"}) {
      eng::object* o = ui_root->add_child(p);
      if (std::string(p) != "main") o->set_active(false);
    }
    ui_root->find("main")->add_child("mode")->set_active(false);
    ui_root->find("game")->add_child("gameOver")->set_active(false);
  }
  // A new element object (under the scene root unless a parent is given).
  eng::object* element(const std::string& name, eng::object* parent = nullptr) {
    eng::object* o = parent ? parent->add_child(name) : rt.create(name);
    o->add_component<fake_element>();
    return o;
  }
  static fake_element& el(eng::object* o) { return *o->get_component<fake_element>(); }
  eng::object* panel(const std::string& path) { return ui_root->find(path); }

  eng::object* ui_root = nullptr;
};
