#include <gtest/gtest.h>

#include "tests/support/runtime_fixture.h"

namespace {

void expect_near(eng::vec3 a, eng::vec3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

using placement = runtime_fixture;

TEST_F(placement, euler_axes_follow_the_driving_conventions) {
  // +y turns +z toward +x; +x turns +z toward -y.
  expect_near(eng::euler_to_quat({0, 90, 0}) * eng::vec3_forward, {1, 0, 0});
  expect_near(eng::euler_to_quat({90, 0, 0}) * eng::vec3_forward, {0, -1, 0});
  // z first, then x, then y.
  const eng::quat q = eng::euler_to_quat({30, 40, 50});
  const eng::quat manual = eng::angle_axis(40, eng::vec3_up) * eng::angle_axis(30, eng::vec3_right) *
                           eng::angle_axis(50, eng::vec3_forward);
  expect_near(q * eng::vec3(1, 2, 3), manual * eng::vec3(1, 2, 3));
  expect_near(eng::quat_to_euler(q), {30, 40, 50}, 1e-3f);
}

TEST_F(placement, world_placement_follows_the_parent_chain) {
  eng::object* seg = rt.create("seg");
  seg->set_local_position({0, 2, 48});
  seg->set_local_euler({0, 90, 0});
  eng::object* cell = seg->add_child("cell");
  cell->set_local_position({0, 0, 1});
  expect_near(cell->position(), {1, 2, 48});
  cell->set_position({5, 5, 5});
  expect_near(cell->position(), {5, 5, 5});
  expect_near(cell->forward(), {1, 0, 0});
}

TEST_F(placement, negative_scale_mirrors_children) {
  eng::object* seg = rt.create("seg");
  seg->set_local_scale({-1, 1, 1});
  eng::object* wall = seg->add_child("wall");
  wall->set_local_position({3, 0, 10});
  expect_near(wall->position(), {-3, 0, 10});
  EXPECT_LT(glm::determinant(eng::mat4(wall->world_matrix())), 0);
  EXPECT_FLOAT_EQ(wall->lossy_scale().x, -1);
}

TEST_F(placement, reparenting_keeps_world_placement_and_the_stamp_changes) {
  eng::object* a = rt.create("a");
  a->set_local_position({10, 0, 0});
  eng::object* b = rt.create("b");
  b->set_local_position({0, 0, 5});
  eng::object* k = a->add_child("k");
  k->set_local_position({1, 0, 0});
  const auto stamp = k->world_stamp();
  k->set_parent(b);
  expect_near(k->position(), {11, 0, 0});
  expect_near(k->local_position(), {11, 0, -5});
  EXPECT_NE(k->world_stamp(), stamp);
  const auto s2 = k->world_stamp();
  b->set_local_position({0, 0, 6});  // moving an ancestor changes the stamp below it
  EXPECT_NE(k->world_stamp(), s2);
  k->set_parent(k);  // refused, no cycle
  EXPECT_EQ(k->parent(), b);
}

}  // namespace
