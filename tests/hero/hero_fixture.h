#pragma once
// A small course and a hero built in code: the real game, the sound stand-in, a floor piece that is
// the first child of a plain segment, and a hero body with its three ground-check points. Frames are
// one physics step long, so that a frame is a step.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/prefs/pref_store.h"
#include "src/audio/sound_manager.h"
#include "src/audio/util.h"
#include "src/camera/cam.h"
#include "src/game/game.h"
#include "src/hero/hero.h"
#include "src/ui/ui_pointerState.h"
#include "src/world/layers.h"
#include "tests/support/runtime_fixture.h"

// Records the messages the hero sends to a piece of the course.
struct message_log : eng::component {
  std::vector<std::string> got;
  std::vector<eng::vec3> points;
  void visit(eng::field_visitor& v) override {
    v.op("hit", [this] { got.push_back("hit"); });
    v.op("remove", [this] { got.push_back("remove"); });
    v.op("hitPos", [this](eng::vec3 p) {
      got.push_back("hitPos");
      points.push_back(p);
    });
  }
};

// Reads the body's velocity right after the hero's physics step, before the world steps.
struct velocity_probe : eng::component {
  eng::rigid_body* body = nullptr;
  eng::vec3 v{0};
  void on_physics_step() override { v = body->velocity(); }
};

class hero_fixture : public runtime_fixture {
 protected:
  static constexpr float mass = 2;

  hero_fixture() : store(eng::open_pref_store(":memory:")) {
    eng::set_prefs(store.get());
    rt.service<eng::input_system>();
    util::clear_played();
  }
  ~hero_fixture() override {
    ui_pointerState::set_hit_test({});
    eng::set_prefs(nullptr);
  }

  // One frame of exactly one physics step.
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) rt.frame(rt.time().fixed_delta);
  }

  // A static floor box whose top is at y = top, as child `index` of a segment named `segment`.
  eng::object* floor_at(eng::vec3 centre, const std::string& segment = "seg_1", const std::string& tag = "bottom",
                        float top = 0) {
    eng::object* seg = rt.find(segment);
    if (!seg) seg = rt.create(segment);
    eng::object* f = seg->add_child("floor_" + std::to_string(seg->child_count()));
    f->set_tag(tag);
    f->set_layer(world_layers::ground);
    f->set_local_position({centre.x, top - 0.5f, centre.z});
    f->add_component<eng::box_collider>()->set_size({12, 1, 20});
    return f;
  }

  // The game, the sound stand-in and the hero standing at `at` (its origin is the bottom of its box).
  void build(eng::vec3 at = {0, 0, 0}) {
    g = rt.create("game")->add_component<game>();
    snd = rt.create("sound")->add_component<sound_manager>();
    hero_obj = rt.create("hero");
    hero_obj->set_layer(3);
    hero_obj->set_local_position(at);
    auto* box = hero_obj->add_component<eng::box_collider>();
    box->set_size({0.9f, 0.5f, 1.3f});
    box->set_center({0, 0.25f, 0});
    body = hero_obj->add_component<eng::rigid_body>();
    body->set_mass(mass);
    body->set_drag(0);
    body->set_angular_drag(0);
    std::vector<eng::ref<eng::object>> checks;
    for (eng::vec3 p : {eng::vec3(0, 0.05f, 0.5f), eng::vec3(0, 0.05f, -0.5f), eng::vec3(0, 0.1f, 0)}) {
      eng::object* c = hero_obj->add_child("check");
      c->set_local_position(p);
      checks.emplace_back(c);
    }
    h = hero_obj->add_component<hero>();
    h->m_WhatIsGround = int(world_layers::ground_mask);
    h->ar_groundCheck = checks;
    h->boostTime = 3;
    probe = hero_obj->add_component<velocity_probe>();
    probe->body = body;
    step(2);  // start-up: the game is launched one frame after it starts
    g->set_st_game(en_game::game);
    snd->played.clear();
  }

  // Gravity off and no motion: the hero hangs where it is.
  void hang() {
    body->set_use_gravity(false);
    body->set_velocity(eng::vec3(0));
  }
  // Unlocks the hero as the tutorial would, without a press.
  void unlock() { h->bl_moveLock = false; }

  int played(const std::string& name) const {
    int n = 0;
    for (auto& s : snd->played) n += s == name;
    return n;
  }
  int vibrated(haptic p) const {
    int n = 0;
    for (haptic x : util::played()) n += x == p;
    return n;
  }

  std::unique_ptr<eng::pref_store> store;
  eng::scripted_input input;
  game* g = nullptr;
  sound_manager* snd = nullptr;
  eng::object* hero_obj = nullptr;
  eng::rigid_body* body = nullptr;
  hero* h = nullptr;
  velocity_probe* probe = nullptr;
};
