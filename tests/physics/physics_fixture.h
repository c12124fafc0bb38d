#pragma once
// A runtime with a physics world and helpers that build small scenes.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"

namespace bd_test {

// Records the contact callbacks its object receives.
struct contact_log : eng::component {
  std::vector<eng::collision> hits;
  std::vector<eng::trigger_contact> entries;
  void on_collision(const eng::collision& c) override { hits.push_back(c); }
  void on_trigger(const eng::trigger_contact& t) override { entries.push_back(t); }
};

class physics_test : public ::testing::Test {
 protected:
  eng::runtime rt;

  eng::physics_world& world() { return *eng::physics_world::current(); }

  // Runs n frames of exactly one fixed step each.
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) rt.frame(rt.time().fixed_delta);
  }

  // A static box collider of the given full size centred at pos.
  eng::object* static_box(const char* name, eng::vec3 pos, eng::vec3 size, int layer = 0,
                          eng::object* parent = nullptr) {
    eng::object* o = parent ? parent->add_child(name) : rt.create(name);
    o->set_layer(layer);
    o->set_local_position(pos);
    o->add_component<eng::box_collider>()->set_size(size);
    return o;
  }

  // A floor 40 x 1 x 40 whose top face is at y = 0.
  eng::object* floor() { return static_box("floor", {0, -0.5f, 0}, {40, 1, 40}); }

  // A dynamic unit box at pos.
  eng::object* body_box(const char* name, eng::vec3 pos, float mass = 1) {
    eng::object* o = rt.create(name);
    o->set_local_position(pos);
    o->add_component<eng::box_collider>();
    o->add_component<eng::rigid_body>()->set_mass(mass);
    return o;
  }

  // A dynamic ball of radius r at pos.
  eng::object* ball(const char* name, eng::vec3 pos, float r = 0.5f) {
    eng::object* o = rt.create(name);
    o->set_local_position(pos);
    o->add_component<eng::sphere_collider>()->set_radius(r);
    o->add_component<eng::rigid_body>();
    return o;
  }
};

}  // namespace bd_test
