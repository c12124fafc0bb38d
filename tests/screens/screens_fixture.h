#pragma once
// The game scene of tests/game with the panels the screens live on below its UI root, and elements
// of the toolkit for the screens to change.
#include <string>

#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "src/ui/ui_access.h"
#include "tests/game/game_fixture.h"

// Gives an object every element a screen writes: a rectangle, an image, a label and a control.
inline eng::object* make_element(eng::object* o) {
  o->add_component<eng::ui_rect>();
  o->add_component<eng::image>();
  o->add_component<eng::ui_text>();
  o->add_component<eng::button>();
  return o;
}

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
    return make_element(parent ? parent->add_child(name) : rt.create(name));
  }
  eng::object* panel(const std::string& path) { return ui_root->find(path); }

  eng::object* ui_root = nullptr;
};
