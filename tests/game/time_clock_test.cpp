// The time-attack clock sums frame times exactly over a long attempt; timeScore is that sum as a float.
#include <gtest/gtest.h>

#include "tests/game/game_fixture.h"

namespace {

using clock_test = game_fixture;

TEST_F(clock_test, eight_thousand_frames_of_a_sixtieth_read_their_exact_time) {
  build();
  g->set_st_game(en_game::game);
  g->bl_timeRaceCheck = true;
  const float frame = 1.0f / 60;
  for (int i = 0; i < 8568; ++i) rt.frame(frame);
  // 8568 frames are 142.8 s: a float sum of 1/60 reads 142.809.
  EXPECT_EQ(g->timeScore, 142.8f);
  EXPECT_NEAR(g->timeClock, 142.8, 1e-4);
  // A time written from outside carries on from there; a restart clears both.
  g->timeScore = 10;
  for (int i = 0; i < 60; ++i) rt.frame(frame);
  EXPECT_NEAR(g->timeScore, 11.0f, 1e-5f);
  g->reset();
  EXPECT_EQ(g->timeScore, 0);
  EXPECT_EQ(g->timeClock, 0);
}

}  // namespace
