/*
 * Builds small object hierarchies in the fixture's `rt`, changes local or world placement, and
 * checks what descendants then report. Expected values are worked out by hand from the parent
 * chain: a child's local position is scaled and turned by its parent, then shifted by the parent's
 * position. World setters and reparenting run the other way, solving for the local values that
 * give the wanted world placement. The last test also reads values before each change, so that a
 * kept result which is not refreshed shows up.
 */
#include <gtest/gtest.h>

#include <functional>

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
  // In a quaternion product the rightmost factor acts on the vector first, so the z turn stands
  // last and the y turn first.
  const eng::quat manual = eng::angle_axis(40, eng::vec3_up) * eng::angle_axis(30, eng::vec3_right) *
                           eng::angle_axis(50, eng::vec3_forward);
  expect_near(q * eng::vec3(1, 2, 3), manual * eng::vec3(1, 2, 3));
  // The x angle of 30 stays clear of 90, where y and z would turn about the same axis and the
  // three angles could no longer be recovered uniquely.
  expect_near(eng::quat_to_euler(q), {30, 40, 50}, 1e-3f);
}

TEST_F(placement, world_placement_follows_the_parent_chain) {
  eng::object* seg = rt.create("seg");
  seg->set_local_position({0, 2, 48});
  seg->set_local_euler({0, 90, 0});
  eng::object* cell = seg->add_child("cell");
  cell->set_local_position({0, 0, 1});
  // The 90 degree yaw turns local (0,0,1) into (1,0,0); adding the parent's (0,2,48) gives
  // (1,2,48).
  expect_near(cell->position(), {1, 2, 48});
  cell->set_position({5, 5, 5});
  expect_near(cell->position(), {5, 5, 5});
  // Setting the world position leaves the rotation alone, so forward is still the parent's +x.
  expect_near(cell->forward(), {1, 0, 0});
}

TEST_F(placement, negative_scale_mirrors_children) {
  eng::object* seg = rt.create("seg");
  seg->set_local_scale({-1, 1, 1});
  eng::object* wall = seg->add_child("wall");
  wall->set_local_position({3, 0, 10});
  expect_near(wall->position(), {-3, 0, 10});
  // One negated axis makes the determinant negative, here -1 * 1 * 1; a scale with two negated
  // axes would not.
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
  // World (11,0,0) less b's (0,0,5) leaves (11,0,-5), since b has neither rotation nor scale.
  expect_near(k->local_position(), {11, 0, -5});
  EXPECT_NE(k->world_stamp(), stamp);
  const auto s2 = k->world_stamp();
  b->set_local_position({0, 0, 6});  // moving an ancestor changes the stamp below it
  EXPECT_NE(k->world_stamp(), s2);
  k->set_parent(k);  // refused, no cycle
  EXPECT_EQ(k->parent(), b);
}

// Each change to a grandparent, parent or the hierarchy, then what the grandchild must report at once:
// world rotation, scale and the inverse placement are kept between changes and must never go stale.
TEST_F(placement, world_rotation_scale_and_inverse_follow_every_change_above) {
  eng::object* top = rt.create("top");
  eng::object* mid = top->add_child("mid");
  eng::object* leaf = mid->add_child("leaf");
  leaf->set_local_position({0, 0, 2});
  eng::object* other = rt.create("other");
  other->set_local_euler({0, -90, 0});
  other->set_local_scale({3, 3, 3});
  struct step {
    const char* what;
    std::function<void()> change;
    eng::vec3 forward, scale;
  };
  // The steps build on each other, so their order matters: the second still expects the forward
  // left by the first. In the last one the leaf returns to a parent of scale 2 with world scale 3,
  // which needs a local scale of 1.5.
  const step steps[] = {
      {"grandparent turns", [&] { top->set_local_euler({0, 90, 0}); }, {1, 0, 0}, {1, 1, 1}},
      {"parent scales", [&] { mid->set_local_scale({2, 2, 2}); }, {1, 0, 0}, {2, 2, 2}},
      {"parent's world rotation set", [&] { mid->set_rotation(eng::quat(1, 0, 0, 0)); }, {0, 0, 1}, {2, 2, 2}},
      {"leaf moves to another parent, local kept", [&] { leaf->set_parent(other, false); }, {-1, 0, 0}, {3, 3, 3}},
      {"leaf moves back, world kept", [&] { leaf->set_parent(mid, true); }, {-1, 0, 0}, {3, 3, 3}},
  };
  for (const step& s : steps) {
    SCOPED_TRACE(s.what);
    (void)leaf->rotation(), (void)leaf->lossy_scale(), (void)leaf->inverse_transform_point({});  // fill the caches
    s.change();
    expect_near(leaf->forward(), s.forward);
    expect_near(leaf->lossy_scale(), s.scale);
    expect_near(leaf->inverse_transform_point(leaf->position()), {0, 0, 0});
    // A round trip through both directions catches an inverse that is out of step with the matrix,
    // whatever the rotation and scale are.
    expect_near(leaf->inverse_transform_point(leaf->transform_point({1, 2, 3})), {1, 2, 3});
  }
}

}  // namespace
