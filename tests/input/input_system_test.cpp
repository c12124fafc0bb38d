// Input latching: events pushed between frames count in the next frame, in order.
#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/input/finger_slots.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input.h"

namespace {

// Scripted pointer, touch and key events wait until frame() advances the runtime by 1/60 s, and
// the tests then read the latched state through eng::input(). Each check therefore depends on the
// order script call, frame(), assertion. A further frame() with no new events shows which states
// last a single frame and which persist. The last test needs no runtime: it maps arbitrary touch
// ids to small finger numbers directly.
class input_test : public ::testing::Test {
 protected:
  void frame() { rt.frame(1.0f / 60); }
  eng::input_system& in() { return eng::input(); }
  eng::runtime rt;
  eng::scripted_input script;
};

TEST_F(input_test, press_and_release_inside_one_frame_count_as_pressed_and_released) {
  struct pointer_case {
    bool touch;
  };
  // Both cases share one runtime, so the second frame() in the loop must clear the touch flags
  // before the mouse case begins.
  for (pointer_case c : {pointer_case{true}, pointer_case{false}}) {
    SCOPED_TRACE(c.touch ? "touch" : "mouse");
    if (c.touch) {
      script.touch_down({10, 20});
      script.touch_up();
    } else {
      script.mouse_down({10, 20});
      script.mouse_up();
    }
    frame();
    EXPECT_TRUE(in().pointer_pressed());
    EXPECT_TRUE(in().pointer_released());
    // Held reflects the state after all the frame's events, so a down followed by an up leaves it
    // false although pressed is true.
    EXPECT_FALSE(in().pointer_held());
    EXPECT_EQ(in().pointer_position(), eng::vec2(10, 20));
    EXPECT_EQ(in().pointer_is_touch(), c.touch);
    frame();
    EXPECT_FALSE(in().pointer_pressed());
    EXPECT_FALSE(in().pointer_released());
  }
}

TEST_F(input_test, a_held_press_is_pressed_in_its_first_frame_only) {
  script.touch_down({5, 5});
  frame();
  EXPECT_TRUE(in().pointer_pressed());
  EXPECT_TRUE(in().pointer_held());
  frame();
  EXPECT_FALSE(in().pointer_pressed());
  EXPECT_TRUE(in().pointer_held());
  script.touch_up();
  frame();
  EXPECT_TRUE(in().pointer_released());
  EXPECT_FALSE(in().pointer_held());
}

TEST_F(input_test, an_ended_touch_stays_listed_for_its_frame_then_leaves) {
  script.touch_down({1, 2}, 0);
  script.touch_down({3, 4}, 1);
  frame();
  ASSERT_EQ(in().touches().size(), 2u);
  EXPECT_EQ(in().touches()[1].finger_id, 1);
  EXPECT_EQ(in().touches()[1].phase, eng::touch_phase::began);
  script.touch_up(1);
  frame();
  ASSERT_EQ(in().touches().size(), 2u);
  EXPECT_EQ(in().touches()[0].phase, eng::touch_phase::stationary);
  EXPECT_EQ(in().touches()[1].phase, eng::touch_phase::ended);
  // touch_up carries no position, so the ended touch keeps the one from its down event.
  EXPECT_EQ(in().touches()[1].position, eng::vec2(3, 4));
  frame();
  ASSERT_EQ(in().touches().size(), 1u);
  EXPECT_EQ(in().touches()[0].finger_id, 0);
}

TEST_F(input_test, a_tap_inside_one_frame_is_one_listed_touch_that_began_and_ended) {
  script.touch_down({7, 8}, 2);
  script.touch_up(2);
  frame();
  ASSERT_EQ(in().touches().size(), 1u);
  const eng::touch& t = in().touches()[0];
  EXPECT_TRUE(t.began_this_frame);
  EXPECT_TRUE(t.ended_this_frame);
  // The phase holds a single value and ended wins over began, so only the two flags above show
  // that both happened.
  EXPECT_EQ(t.phase, eng::touch_phase::ended);
  // Finger 2 is not the primary pointer.
  EXPECT_FALSE(in().pointer_pressed());
}

TEST_F(input_test, only_finger_zero_or_the_mouse_is_the_primary_pointer_and_the_mouse_is_no_touch) {
  script.touch_down({1, 1}, 1);
  frame();
  EXPECT_FALSE(in().pointer_held());
  // Finger 1 is still down here, which is why one touch remains listed below.
  script.mouse_down({50, 60});
  frame();
  EXPECT_TRUE(in().pointer_held());
  EXPECT_FALSE(in().pointer_is_touch());
  EXPECT_EQ(in().touches().size(), 1u);  // the mouse is never a touch
  EXPECT_EQ(in().pointer_position(), eng::vec2(50, 60));
}

TEST_F(input_test, the_back_key_counts_for_one_frame) {
  script.back_key();
  EXPECT_FALSE(in().back_pressed());  // not before the frame samples it
  frame();
  EXPECT_TRUE(in().back_pressed());
  frame();
  EXPECT_FALSE(in().back_pressed());
}

TEST_F(input_test, moves_update_position_and_phase) {
  script.touch_down({0, 0});
  // Sampling the down event on its own lets the next frame report moved rather than began.
  frame();
  script.touch_move({30, 40});
  frame();
  ASSERT_EQ(in().touches().size(), 1u);
  EXPECT_EQ(in().touches()[0].phase, eng::touch_phase::moved);
  EXPECT_EQ(in().pointer_position(), eng::vec2(30, 40));
  script.touch_up();
  frame();
  EXPECT_EQ(in().touches()[0].position, eng::vec2(30, 40));  // up where it last was
}

TEST(finger_slots, a_new_touch_takes_the_lowest_free_id) {
  eng::finger_slots s;
  EXPECT_EQ(s.down(9001), 0);
  EXPECT_EQ(s.down(42), 1);
  EXPECT_EQ(s.down(9001), 0);  // already down
  EXPECT_EQ(s.up(9001), 0);
  // Releasing 9001 freed 0 while 42 still holds 1, so 7 gets 0 and not 2.
  EXPECT_EQ(s.down(7), 0);
  EXPECT_EQ(s.find(42), 1);
  EXPECT_EQ(s.up(12345), -1);
  // Slot 0 is in use again, but by 7, so the released id is no longer found.
  EXPECT_EQ(s.find(9001), -1);
}

}  // namespace
