// The same scene, built in the same order in two separate runtimes, ends in bit-identical states; ray
// casts between the steps change nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/raycast.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"

namespace bd_test {
namespace {

using eng::vec3;

// Drives its body in a circle and bounces off whatever it bumps.
struct driver : eng::component {
  int bumps = 0;
  void on_physics_step() override {
    auto* rb = owner()->get_component<eng::rigid_body>();
    rb->add_force(rb->forward() * 30.0f);
    rb->add_torque({0, 2, 0});
  }
  void on_collision(const eng::collision& c) override {
    ++bumps;
    if (!c.contacts.empty())
      owner()->get_component<eng::rigid_body>()->add_force(c.contacts[0].normal * 2.0f, eng::force_mode::impulse);
  }
};

// Moves its static block up and down, as a tween would, and sways it at each physics step.
struct bobber : eng::component {
  float t = 0;
  void on_frame() override {
    t += 0.02f;
    owner()->set_local_position({owner()->local_position().x, std::sin(t * 3) * 0.5f, owner()->local_position().z});
  }
  void on_physics_step() override {
    owner()->set_local_position({std::sin(t * 5) * 0.2f + owner()->local_position().x, owner()->local_position().y,
                                 owner()->local_position().z});
  }
};

// Looks around with rays at every physics step and every frame (after the bobbers moved), and drops a
// new static box into the scene now and then, as a stage that grows ahead of a driver would.
struct looker : eng::component {
  bool look = true;
  int frames = 0;
  int hits = 0;
  void rays() {
    if (!look) return;
    for (int i = 0; i < 8; ++i) {
      const float a = float(i) * 0.785f;
      if (eng::physics::raycast({0, 0.3f, 0}, {std::sin(a), -0.05f, std::cos(a)}, 12)) ++hits;
      if (eng::physics::raycast({float(i) - 4, 3, -4}, {0, -1, 0}, 5)) ++hits;
    }
  }
  void on_physics_step() override { rays(); }
  void on_frame() override {
    if (++frames % 50 == 0) {
      eng::object* o = eng::rt().create("dropped");
      o->set_local_position({float(frames % 7) - 3, 0.2f, 6});
      o->add_component<eng::box_collider>()->set_size({1, 0.4f, 1});
      rays();
      o->set_local_position({float(frames % 5) - 2, 0.2f, 5});
    }
    rays();
  }
};

void mix(std::uint64_t& h, float f) {
  std::uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  h = (h ^ bits) * 1099511628211ull;
}
void mix(std::uint64_t& h, vec3 v) { mix(h, v.x), mix(h, v.y), mix(h, v.z); }

struct outcome {
  std::uint64_t hash = 14695981039346656037ull;
  float driven = 0;  // how far the driver got from its start
  int bumps = 0;
  int ray_hits = 0;
};

outcome run_scene(float ball_speed, bool look = false) {
  eng::runtime rt;
  eng::object* floor = rt.create("floor");
  floor->set_local_position({0, -0.5f, 0});
  floor->add_component<eng::box_collider>()->set_size({30, 1, 30});
  std::vector<eng::rigid_body*> bodies;
  for (int i = 0; i < 12; ++i) {
    eng::object* o = rt.create("ball");
    o->set_local_position({float(i % 4) * 1.5f - 2, 1 + float(i / 4), float(i / 4) * 1.5f - 1});
    o->add_component<eng::sphere_collider>()->set_radius(0.4f);
    auto* rb = o->add_component<eng::rigid_body>();
    rb->set_velocity({ball_speed * float(i % 3 - 1), 0, ball_speed * float(i % 2)});
    bodies.push_back(rb);
  }
  for (int i = 0; i < 4; ++i) {
    eng::object* o = rt.create("crate");
    o->set_local_position({float(i) - 1.5f, 4, 3});
    o->set_local_euler({10.0f * float(i), 20, 0});
    o->add_component<eng::box_collider>();
    o->add_component<eng::capsule_collider>()->set_direction(eng::axis::x);
    bodies.push_back(o->add_component<eng::rigid_body>());
  }
  for (int i = 0; i < 3; ++i) {
    eng::object* o = rt.create("bob");
    o->set_local_position({float(i) * 3 - 3, 0, -4});
    o->add_component<eng::box_collider>()->set_size({2, 1, 1});
    o->add_component<bobber>();
  }
  auto* eyes = rt.create("eyes")->add_component<looker>();
  eyes->look = look;
  eng::object* car = rt.create("car");
  car->set_local_position({0, 0.5f, -2});
  car->add_component<eng::box_collider>()->set_size({1, 0.5f, 2});
  auto* car_body = car->add_component<eng::rigid_body>();
  car_body->set_mass(5);
  bodies.push_back(car_body);
  auto* d = car->add_component<driver>();

  for (int i = 0; i < 600; ++i) rt.frame(0.02f);
  outcome out;
  for (eng::rigid_body* rb : bodies) {
    mix(out.hash, rb->position());
    const eng::quat q = rb->rotation();
    mix(out.hash, vec3(q.x, q.y, q.z)), mix(out.hash, q.w);
    mix(out.hash, rb->velocity());
    mix(out.hash, rb->angular_velocity());
  }
  out.driven = glm::distance(car->position(), vec3(0, 0.5f, -2));
  out.bumps = d->bumps;
  out.ray_hits = eyes->hits;
  return out;
}

TEST(physics_determinism, six_hundred_steps_twice_give_the_same_state) {
  const outcome a = run_scene(2);
  const outcome b = run_scene(2);
  EXPECT_EQ(a.hash, b.hash);
  EXPECT_EQ(a.bumps, b.bumps);
  EXPECT_GT(a.driven, 1.0f);  // the scene does move
  EXPECT_GT(a.bumps, 0);
  // The hash does see a difference in the inputs.
  EXPECT_NE(run_scene(2.001f).hash, a.hash);
}

}  // namespace
}  // namespace bd_test

namespace bd_test {
namespace {

TEST(physics_determinism, rays_between_the_steps_change_nothing) {
  // Rays after pieces moved and before new ones entered the world see them, and leave Bullet alone.
  const outcome quiet = run_scene(2, false);
  const outcome looked = run_scene(2, true);
  EXPECT_GT(looked.ray_hits, 1000);
  EXPECT_EQ(quiet.hash, looked.hash);
  EXPECT_EQ(quiet.bumps, looked.bumps);
}

}  // namespace
}  // namespace bd_test
