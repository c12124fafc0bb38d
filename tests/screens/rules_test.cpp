// The rules behind what the screens show, as tables of cases.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "src/ui/rewardIsReadyChecker.h"
#include "src/ui/screen_rules.h"
#include "src/ui/tut_hand.h"

namespace {

// Feeds fixed inputs to static rule functions and compares the results, with no scene, frame or
// fixture behind them. The stage field, time label, next stage number, progress and revive offer
// come first, then the video states and the timing of the tutorial hand. The cases share no state,
// so their order is free. The table loops stream the input into the failure message, so a failing
// row names itself and the rows after it still run.
TEST(screen_rules, the_stage_field) {
  struct row {
    const char* text;
    std::optional<int> stage;
  };
  // A dot is dropped and the number turned negative, so "1.3" gives -13 and "5." gives -5. A dot
  // together with a minus sign, or a second dot, is refused, and so is a number too large for int.
  const row rows[] = {
      {"12", 12},
      {"1.3", -13},
      {"-1.3", std::nullopt},
      {"abc", std::nullopt},
      {"007", 7},
      {"5.", -5},
      {" 8 ", 8},
      {"", std::nullopt},
      {"-4", -4},
      {"1.2.3", std::nullopt},
      {"+6", 6},
      {"99999999999", std::nullopt},
  };
  for (const row& r : rows) EXPECT_EQ(screen_rules::stage_field_number(r.text), r.stage) << r.text;
}

TEST(screen_rules, the_best_time_label) {
  struct row {
    float seconds;
    const char* shown;
  };
  // Anything below one second counts as no time. The float nearest to 12.345 lies slightly above
  // it, which is why two decimals give 12.35.
  const row rows[] = {{0, "----"}, {0.99f, "----"}, {1, "1.00"}, {23.4f, "23.40"}, {12.345f, "12.35"}};
  for (const row& r : rows) EXPECT_EQ(screen_rules::best_time_text(r.seconds), r.shown) << r.seconds;
}

TEST(screen_rules, the_next_stage_number) {
  EXPECT_EQ(screen_rules::next_stage_text(50, 50, 51, 50), "");  // the last stage: coming soon
  EXPECT_EQ(screen_rules::next_stage_text(50, 50, 50, 50), "");
  EXPECT_EQ(screen_rules::next_stage_text(7, 7, 7, 50), "8");  // the furthest stage reached
  EXPECT_EQ(screen_rules::next_stage_text(3, 3, 7, 50), "-");  // a replayed stage
}

TEST(screen_rules, progress_has_no_lower_bound_and_stops_at_one) {
  EXPECT_FLOAT_EQ(screen_rules::stage_progress(50, 0, 100), 0.5f);
  EXPECT_FLOAT_EQ(screen_rules::stage_progress(150, 0, 100), 1);
  EXPECT_FLOAT_EQ(screen_rules::stage_progress(-20, 0, 100), -0.2f);
  EXPECT_FLOAT_EQ(screen_rules::stage_progress(5, 5, 5), 0);  // a stage without length
}

TEST(screen_rules, revive_offer) {
  EXPECT_TRUE(screen_rules::revive_offered(true, 1, false));
  EXPECT_FALSE(screen_rules::revive_offered(true, 0, false));  // a second game over after a revive
  EXPECT_TRUE(screen_rules::revive_offered(true, -3, true));   // the test switch
  EXPECT_FALSE(screen_rules::revive_offered(false, 1, true));  // no revive point
}

TEST(screen_rules, video_readiness_states) {
  using s = rewardIsReadyChecker::state;
  EXPECT_EQ(rewardIsReadyChecker::evaluate(false, true), s::noWifi);
  EXPECT_EQ(rewardIsReadyChecker::evaluate(true, true), s::ready);
  EXPECT_EQ(rewardIsReadyChecker::evaluate(true, false), s::loading);
}

TEST(tut_hand, holds_for_the_first_half_of_each_cycle_and_presses_down) {
  // Half of a 2.4 s cycle is 1.2 s: 1.3 is past it, while 2.5 wraps to 0.1 of the second cycle.
  EXPECT_TRUE(tut_hand::holding(0.1f, 2.4f));
  EXPECT_FALSE(tut_hand::holding(1.3f, 2.4f));
  EXPECT_TRUE(tut_hand::holding(2.5f, 2.4f));
  EXPECT_FLOAT_EQ(tut_hand::hand_scale(0, 2.4f), 1);  // it starts lifted and presses down
  EXPECT_NEAR(tut_hand::hand_scale(0.5f, 2.4f), 0.82f, 1e-5);
  EXPECT_NEAR(tut_hand::hand_scale(1.9f, 2.4f), 1, 1e-5);
}

}  // namespace
