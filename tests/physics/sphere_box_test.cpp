// Spheres against boxes, in both roles and both orders of a pair: a ball rests on a box's top, a box
// rests on a big ball's top, a ball rests on a box body resting on the floor, and a ball rolled into a
// wall stops at the wall's face. (The general convex test's trial turns used to push a ball dropped
// straight down sideways by a few hundredths.)
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/physics/physics_fixture.h"

namespace {

using bd_test::physics_test;

class sphere_box_test : public physics_test {};

TEST_F(sphere_box_test, spheres_and_boxes_rest_on_each_other_at_their_surfaces) {
  struct case_row {
    const char* what;
    bool ball_falls;  // a ball falls onto a static box; else a box falls onto a static ball
    bool onto_body;   // the ball falls onto a box body resting on the floor
    float rest_y;     // where the falling object's centre comes to rest
  };
  for (const case_row& t :
       {case_row{"ball on a static box", true, false, 0.5f}, case_row{"box on a static ball", false, false, 0.5f},
        case_row{"ball on a box body", true, true, 1.5f}}) {
    SCOPED_TRACE(t.what);
    eng::runtime fresh;
    auto box_at = [&](const char* name, eng::vec3 pos, eng::vec3 size, bool dynamic) {
      eng::object* o = fresh.create(name);
      o->set_local_position(pos);
      o->add_component<eng::box_collider>()->set_size(size);
      if (dynamic) o->add_component<eng::rigid_body>();
      return o;
    };
    auto ball_at = [&](const char* name, eng::vec3 pos, float r, bool dynamic) {
      eng::object* o = fresh.create(name);
      o->set_local_position(pos);
      o->add_component<eng::sphere_collider>()->set_radius(r);
      if (dynamic) o->add_component<eng::rigid_body>();
      return o;
    };
    eng::object* falling = nullptr;
    if (t.ball_falls) {
      box_at("floor", {0, -0.5f, 0}, {40, 1, 40}, false);
      if (t.onto_body) box_at("crate", {0, 0.5f, 0}, {1, 1, 1}, true);
      falling = ball_at("ball", {0, t.rest_y + 2, 0}, 0.5f, true);
    } else {
      ball_at("dome", {0, -100, 0}, 100, false);  // its top at y = 0, nearly flat under a unit box
      falling = box_at("box", {0, 2.5f, 0}, {1, 1, 1}, true);
    }
    for (int i = 0; i < 150; ++i) fresh.frame(fresh.time().fixed_delta);
    EXPECT_NEAR(falling->position().y, t.rest_y, 0.02f);
    EXPECT_NEAR(falling->position().x, 0, 0.02f);
  }
}

TEST_F(sphere_box_test, a_ball_rolled_into_a_wall_stops_at_its_face) {
  floor();
  static_box("wall", {3, 1, 0}, {1, 2, 4});  // near face at x = 2.5
  eng::object* b = ball("ball", {0, 0.5f, 0});
  b->get_component<eng::rigid_body>()->set_velocity({6, 0, 0});
  float farthest = 0;
  for (int i = 0; i < 100; ++i) {
    step();
    farthest = std::max(farthest, b->position().x);
  }
  // It may reach into the wall by what it travels in one step, and is pushed back out.
  EXPECT_GT(farthest, 2.0f - 0.01f);
  EXPECT_LT(farthest, 2.0f + 6 * 0.02f);
  EXPECT_LT(b->position().x, 2.0f + 0.005f);
}

}  // namespace
