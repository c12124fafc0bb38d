// Settings written straight into a component's fields (as the automation interface writes them, past
// the setters) take effect at the next step: a floor turned into a trigger lets the ball resting on
// it fall, a body turned kinematic stops, and settings written back again are taken back.
#include <gtest/gtest.h>

#include "engine/core/field_access.h"
#include "tests/physics/physics_fixture.h"

namespace {

using bd_test::physics_test;

class field_write_test : public physics_test {};

TEST_F(field_write_test, fields_written_past_the_setters_apply_at_the_next_step) {
  eng::object* ground = floor();
  eng::object* b = ball("ball", {0, 0.5f, 0});
  step(30);
  ASSERT_NEAR(b->position().y, 0.5f, 0.02f);

  ASSERT_TRUE(eng::set_member(*ground, "is_trigger", eng::value(true)));
  step(10);
  EXPECT_LT(b->position().y, 0.3f);  // fell through the floor

  ASSERT_TRUE(eng::set_member(*b, "is_kinematic", eng::value(true)));
  const float held_at = b->position().y;
  step(10);
  EXPECT_NEAR(b->position().y, held_at, 1e-4f);

  ASSERT_TRUE(eng::set_member(*ground, "is_trigger", eng::value(false)));
  ASSERT_TRUE(eng::set_member(*b, "is_kinematic", eng::value(false)));
  b->get_component<eng::rigid_body>()->set_position({0, 3, 0});
  step(100);
  EXPECT_NEAR(b->position().y, 0.5f, 0.02f);  // the floor holds it again
}

}  // namespace
