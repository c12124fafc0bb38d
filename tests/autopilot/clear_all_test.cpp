// The autopilot clears every stage from a fresh store, each within at most three seeds, and the
// table of stage, seed and clearing time is printed. One test per ten stages, so that ctest -j runs
// them side by side in separate processes.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "src/autopilot/autopilot.h"
#include "tests/support/stage_session.h"

namespace {

struct clear_row {
  int stage = 0;
  int seed = 0;
  double seconds = 0;
  std::string outcome;
};

class clear_all : public ::testing::TestWithParam<int> {};

TEST_P(clear_all, every_stage_within_three_seeds) {
  const int first = GetParam() * 10 + 1;
  std::string table = "stage  seed  clearing time (s)\n";
  for (int stage = first; stage < first + 10; ++stage) {
    clear_row row{stage, 0, 0, "none"};
    std::string tried;
    for (int seed = 1; seed <= 3 && row.seed == 0; ++seed) {
      stage_session game{std::uint64_t(seed)};
      ASSERT_TRUE(game.loaded());
      attempt_settings s;
      s.stage = stage;
      s.autopilot = true;
      s.max_seconds = 150;
      const attempt_result r = game.play(s);
      tried += " " + std::to_string(seed) + ":" + r.outcome;
      if (r.outcome == "clear") row = {stage, seed, r.seconds, r.outcome};
    }
    char line[96];
    std::snprintf(line, sizeof line, "%5d  %4d  %8.2f\n", stage, row.seed, row.seconds);
    table += row.seed ? line : std::to_string(stage) + "  not cleared (" + tried + " )\n";
    RecordProperty("stage_" + std::to_string(stage),
                   row.seed ? std::to_string(row.seed) + " " + std::to_string(row.seconds) : "none");
    EXPECT_NE(row.seed, 0) << "stage " << stage << " not cleared with seeds 1-3:" << tried;
  }
  std::printf("%s", table.c_str());
}

// Stage 10 with seed 4242 drives the hero head-on into a block where it stays, held with the drive
// on: the autopilot notices it is getting nowhere and turns away, instead of waiting for the timeout.
TEST(clear_all, a_hero_held_against_a_block_is_turned_away) {
  stage_session game{4242};
  ASSERT_TRUE(game.loaded());
  attempt_settings s;
  s.stage = 10;
  s.autopilot = true;
  s.max_seconds = 150;
  const attempt_result r = game.play(s);
  EXPECT_NE(r.outcome, "timeout");
  std::printf("stage 10 seed 4242: %s after %.2f s, %d escapes\n", r.outcome.c_str(), r.seconds,
              autopilot::instance ? autopilot::instance->escapes : -1);
}

INSTANTIATE_TEST_SUITE_P(stages, clear_all, ::testing::Values(0, 1, 2, 3, 4),
                         [](const ::testing::TestParamInfo<int>& i) {
                           return "stages_" + std::to_string(i.param * 10 + 1) + "_" +
                                  std::to_string(i.param * 10 + 10);
                         });

}  // namespace
