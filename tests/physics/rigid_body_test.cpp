// Rigid bodies: resting, force modes, the angular speed clamp, teleports, kinematic and frozen bodies.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/physics/raycast.h"
#include "physics_fixture.h"

namespace bd_test {
namespace {

using eng::force_mode;
using eng::rigid_body;
using eng::vec3;

class rigid_body_test : public physics_test {};

// Gravity has 150 steps of 0.02 s, or 3 s, to work in, while the fall of 2.5 takes about 0.7 s, so
// the rest is time to settle. The box's half height of 0.5 over a floor top at y = 0 gives the
// resting centre.
TEST_F(rigid_body_test, dropped_box_comes_to_rest_on_the_floor) {
  floor();
  eng::object* box = body_box("box", {0.3f, 3, -0.2f});
  step(150);
  EXPECT_NEAR(box->position().y, 0.5f, 0.01f);
  EXPECT_NEAR(box->position().x, 0.3f, 0.01f);
  EXPECT_LT(glm::length(box->get_component<rigid_body>()->velocity()), 0.01f);
  // The absolute value lets the box lie on its top as well as its bottom; only a tilt fails.
  EXPECT_GT(std::fabs(glm::dot(box->up(), eng::vec3_up)), 0.999f);
}

TEST_F(rigid_body_test, force_modes_change_velocity_as_documented) {
  struct row {
    force_mode mode;
    float expected_dvx;  // after one step, for a push of 10 on a mass of 2 and a step of 0.02 s
  };
  // The rows differ in whether the step time and the mass enter: 10 * 0.02 / 2 = 0.1, 10 * 0.02 =
  // 0.2, 10 / 2 = 5, and 10 as it stands.
  const row rows[] = {{force_mode::force, 10 * 0.02f / 2},
                      {force_mode::acceleration, 10 * 0.02f},
                      {force_mode::impulse, 10 / 2.0f},
                      {force_mode::velocity_change, 10}};
  for (const row& r : rows) {
    eng::object* b = body_box("b", {0, 10, 0}, 2);
    auto* rb = b->get_component<rigid_body>();
    rb->set_use_gravity(false);
    rb->set_drag(0);
    step();
    rb->add_force({10, 0, 0}, r.mode);
    step();
    EXPECT_NEAR(rb->velocity().x, r.expected_dvx, 1e-4f) << int(r.mode);
    EXPECT_NEAR(rb->velocity().y, 0, 1e-6f);
    // A continuous push lasts one step only.
    step();
    EXPECT_NEAR(rb->velocity().x, r.expected_dvx, 1e-4f) << int(r.mode);
    // The next row creates its box at the same spot, so this one is switched off first; two live
    // boxes there would overlap and push each other.
    b->set_active(false);
  }
}

TEST_F(rigid_body_test, torque_acts_through_the_inertia) {
  // A unit cube of mass 6 has inertia 1 about every axis: a torque of 5 over 0.02 s gives 0.1 rad/s.
  eng::object* b = body_box("b", {0, 10, 0}, 6);
  auto* rb = b->get_component<rigid_body>();
  rb->set_use_gravity(false);
  // With no angular drag the expected 0.1 needs no damping factor.
  rb->set_angular_drag(0);
  step();
  rb->add_torque({0, 5, 0});
  step();
  EXPECT_NEAR(rb->angular_velocity().y, 0.1f, 1e-4f);
}

// A unit box of mass 1 has inertia 1/6, so the y torque alone would add 5000 * 0.02 * 6 = 600
// rad/s in a step. The clamp therefore has to act in each of the 20 steps, for the smallest limit
// and the largest.
TEST_F(rigid_body_test, angular_speed_stays_under_its_maximum) {
  for (float max_speed : {2.0f, 7.0f, 15.0f}) {
    eng::object* b = body_box("b", {0, 10, 0});
    auto* rb = b->get_component<rigid_body>();
    rb->set_use_gravity(false);
    rb->set_max_angular_velocity(max_speed);
    for (int i = 0; i < 20; ++i) {
      rb->add_torque({300, 5000, -200});
      step();
      EXPECT_LE(glm::length(rb->angular_velocity()), max_speed * 1.0001f);
    }
    // The bound inside the loop would also pass for a body that hardly turns; this one shows that
    // the speed really sits at the limit.
    EXPECT_NEAR(glm::length(rb->angular_velocity()), max_speed, max_speed * 1e-3f);
    b->set_active(false);
  }
}

TEST_F(rigid_body_test, a_huge_torque_turns_a_resting_box_no_faster_than_its_limit_during_the_step) {
  // The hero's box on the floor: a torque of 6000 would give it hundreds of radians per second.
  floor();
  eng::object* b = rt.create("box");
  b->set_local_position({0, 0, 0});
  auto* box = b->add_component<eng::box_collider>();
  box->set_size({0.9f, 0.5f, 1.3f});
  // Raising the centre by half the height puts the box's bottom at the object's origin, so an
  // object at y = 0 starts out standing on the floor.
  box->set_center({0, 0.25f, 0});
  auto* rb = b->add_component<rigid_body>();
  rb->set_mass(1.5f);
  rb->set_max_angular_velocity(15);
  step(30);
  // About y the inertia is 1.5 / 12 * (0.9² + 1.3²) = 0.3125, so 6000 would give 6000 * 0.02 /
  // 0.3125 = 384 rad/s. The last torque tips the box about x, against the floor.
  for (vec3 torque : {vec3(0, 6000, 0), vec3(0, -6500, 0), vec3(6000, 0, 0)}) {
    const eng::quat before = b->rotation();
    rb->add_torque(torque);
    step();
    // The angle between two rotations is twice the arc cosine of their quaternions' dot product.
    // The absolute value is there because q and -q are the same rotation, and the minimum because
    // rounding just above 1 would make acos return NaN.
    const float turned = 2 * std::acos(std::min(1.0f, std::fabs(glm::dot(before, b->rotation()))));
    // The rotation itself is measured, not just the speed reported afterwards: 15 rad/s over 0.02
    // s allows 0.3 rad, plus one percent.
    EXPECT_LE(turned, 15 * 0.02f * 1.01f) << torque.x << "," << torque.y;
    EXPECT_LE(glm::length(rb->angular_velocity()), 15 * 1.0001f);
    // Spin and rotation are put back and the box gets ten steps to settle, so that the next torque
    // starts from an upright box at rest.
    rb->set_angular_velocity(vec3(0));
    rb->set_rotation(eng::quat_identity);
    step(10);
  }
}

TEST_F(rigid_body_test, moving_the_object_teleports_the_body_and_keeps_its_velocity) {
  eng::object* b = body_box("b", {0, 10, 0});
  auto* rb = b->get_component<rigid_body>();
  rb->set_use_gravity(false);
  rb->set_velocity({1, 0, 0});
  step();
  b->set_position({5, 20, 5});  // a revive: game code places the object
  step();
  // One step runs after the move, so the kept velocity adds 1 * 0.02 to the new x of 5.
  EXPECT_NEAR(b->position().x, 5.02f, 1e-4f);
  EXPECT_NEAR(b->position().y, 20, 1e-4f);
  EXPECT_NEAR(rb->velocity().x, 1, 1e-5f);
  // Turning the object turns the body: its drawn axes and its collider agree.
  b->set_euler({0, 90, 0});
  step();
  // A quarter turn about y carries the forward axis from z to x.
  EXPECT_NEAR(b->forward().x, 1, 1e-4f);
  auto hit = eng::physics::raycast({10, 20, 5}, {-1, 0, 0}, 10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->body, rb);
  // The ray comes from x = 10 towards -x and so meets the face half a unit on the +x side of the
  // centre.
  EXPECT_NEAR(hit->point.x, b->position().x + 0.5f, 1e-3f);
}

TEST_F(rigid_body_test, gravity_switch) {
  eng::object* b = body_box("b", {0, 10, 0});
  auto* rb = b->get_component<rigid_body>();
  rb->set_use_gravity(false);
  step(10);
  EXPECT_EQ(b->position().y, 10);
  rb->set_use_gravity(true);
  step(10);
  // Ten steps of 0.02 s are 0.2 s of free fall, about -1.96; the ten steps before the switch must
  // add nothing.
  EXPECT_NEAR(rb->velocity().y, -9.81f * 0.2f, 0.02f);
}

TEST_F(rigid_body_test, kinematic_body_is_frozen_until_released) {
  floor();
  eng::object* b = ball("ball", {0, 3, 0});
  auto* rb = b->get_component<rigid_body>();
  rb->set_is_kinematic(true);
  step(20);
  EXPECT_EQ(b->position().y, 3);
  rb->set_is_kinematic(false);
  rb->set_velocity({0, 0, 2});
  step();
  // The first step after release already moves the ball, by 2 * 0.02 = 0.04.
  EXPECT_GT(b->position().z, 0.03f);
  step(100);
  EXPECT_NEAR(b->position().y, 0.5f, 0.02f);
}

TEST_F(rigid_body_test, kinematic_body_turns_by_its_angular_velocity_and_pushes_balls) {
  // A spinning wall: a long kinematic bar turning about y sweeps a resting ball away.
  floor();
  eng::object* bar = rt.create("bar");
  bar->set_local_position({0, 0.5f, 0});
  bar->add_component<eng::box_collider>()->set_size({6, 1, 0.4f});
  auto* rb = bar->add_component<rigid_body>();
  rb->set_is_kinematic(true);
  // The ball's near side is at z = -0.5 and the bar's face at z = -0.2, so they start apart. A
  // positive turn about y swings the bar's +x arm towards -z, into the ball.
  eng::object* b = ball("ball", {2, 0.5f, -1.0f});
  step(10);
  // Taken after ten steps, so that any settling on the floor doesn't count as being pushed.
  const vec3 start = b->position();
  rb->set_angular_velocity({0, 2, 0});
  step(25);
  // 2 rad/s for 0.5 s.
  const float turned = std::acos(glm::clamp(glm::dot(bar->right(), eng::vec3_right), -1.0f, 1.0f));
  EXPECT_NEAR(turned, 1.0f, 0.01f);
  EXPECT_GT(glm::distance(b->position(), start), 0.3f);
}

TEST_F(rigid_body_test, frozen_axes_do_not_move) {
  eng::object* b = body_box("b", {0, 10, 0});
  auto* rb = b->get_component<rigid_body>();
  // The flags go in the order x, y, z: the body may not move along y, and below it may turn about
  // y only. Gravity stays on, so the exact check on y shows that a frozen axis ignores it.
  rb->set_freeze_position(false, true, false);
  rb->set_freeze_rotation(true, false, true);
  rb->add_force({50, 0, 0});
  rb->add_torque({20, 20, 20});
  step(10);
  EXPECT_EQ(b->position().y, 10);
  EXPECT_GT(b->position().x, 0.0f);
  EXPECT_EQ(rb->angular_velocity().x, 0);
  EXPECT_EQ(rb->angular_velocity().z, 0);
  EXPECT_GT(rb->angular_velocity().y, 0);
}

TEST_F(rigid_body_test, drag_multiplies_velocity_each_step) {
  eng::object* b = body_box("b", {0, 10, 0});
  auto* rb = b->get_component<rigid_body>();
  rb->set_use_gravity(false);
  rb->set_drag(2);
  rb->set_velocity({4, 0, 0});
  step(10);
  // Each step divides the velocity by 1 + 2 * 0.02 = 1.04, so ten steps leave 4 / 1.04^10, about
  // 2.70.
  EXPECT_NEAR(rb->velocity().x, 4 * std::pow(1 / (1 + 2 * 0.02f), 10.0f), 1e-4f);
}

TEST_F(rigid_body_test, colliders_on_children_belong_to_the_body) {
  // A table of three boxes on children lands on its two legs; each leg reports its own contact.
  floor();
  eng::object* table = rt.create("table");
  table->set_local_position({0, 2, 0});
  static_box("leg_l", {-1, 0, 0}, {0.5f, 1, 1}, 0, table);
  static_box("leg_r", {1, 0, 0}, {0.5f, 1, 1}, 0, table);
  static_box("top", {0, 0.75f, 0}, {3, 0.5f, 1}, 0, table);
  table->add_component<rigid_body>();
  auto* log = table->add_component<contact_log>();
  step(200);
  EXPECT_EQ(world().body_count(), 1u);
  // The floor's collider and the table's three, though only the table is a body.
  EXPECT_EQ(world().collider_count(), 4u);
  // The log gathers over all 200 steps, so two entries also mean that a contact is reported once
  // and not again while it lasts.
  ASSERT_EQ(log->hits.size(), 2u);
  std::vector<std::string> legs;
  for (const eng::collision& c : log->hits) {
    EXPECT_EQ(c.other->name(), "floor");
    // The floor has a collider but no rigid body, hence the null.
    EXPECT_EQ(c.other_body, nullptr);
    legs.push_back(c.this_collider->owner()->name());
  }
  // Sorted so that the check doesn't depend on which leg is reported first.
  std::sort(legs.begin(), legs.end());
  EXPECT_EQ(legs, (std::vector<std::string>{"leg_l", "leg_r"}));
  EXPECT_NEAR(table->position().y, 0.5f, 0.01f);
  EXPECT_GT(table->up().y, 0.9999f);
  // A ray names the child it hit and the body's object.
  auto hit = eng::physics::raycast({1, 5, 0}, {0, -1, 0}, 10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->name(), "top");
  EXPECT_EQ(hit->body_object, table);
  EXPECT_EQ(hit->hit_object(), table);
  // The legs reach 0.5 below the table's origin, which puts the origin at y = 0.5. The top spans
  // 0.5 to 1 above that, so its upper face is at 1.5.
  EXPECT_NEAR(hit->point.y, 1.5f, 0.01f);
}

}  // namespace
}  // namespace bd_test
