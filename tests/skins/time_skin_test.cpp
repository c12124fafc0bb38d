// Time skins: one every 24 hours of local time, granted after the rewarded video.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/skins/skin_fixture.h"

namespace {

class time_skins : public skin_fixture {
 protected:
  void SetUp() override {
    table("code,prodType,prodValue\nbasic,b,0\nufo,t,0\nbus,s,3\ntank,t,0\nduck,t,0\n");
    build();
  }
  bool played(const std::string& name) {
    return std::find(snd->played.begin(), snd->played.end(), name) != snd->played.end();
  }
};

TEST_F(time_skins, a_fresh_install_waits_a_full_day_from_its_first_reading) {
  EXPECT_EQ(sm->timeSkinNum, 1);
  EXPECT_FALSE(store->has("lastSkinTime"));
  EXPECT_EQ(skin_manager::leftTime(), skin_manager::getSkinDuration);
  EXPECT_EQ(store->get_text("lastSkinTime", ""), std::to_string(eng::wall_clock::now_local_ticks()));
  EXPECT_FALSE(sm->canUnlockSkin());

  pass(24 * 3600 - 1);
  EXPECT_EQ(skin_manager::leftTime(), std::chrono::seconds(1));
  EXPECT_FALSE(sm->canUnlockSkin());
  pass(1);
  EXPECT_EQ(skin_manager::leftTime(), eng::ticks::zero());
  EXPECT_TRUE(sm->canUnlockSkin());
}

TEST_F(time_skins, the_reward_owns_the_current_time_skin_and_moves_to_the_next_one) {
  skin_manager::leftTime();
  pass(25 * 3600);
  sm->rewardTimeSkin();
  EXPECT_TRUE(played("new"));
  EXPECT_EQ(stored("ufo"), 2);
  EXPECT_EQ(sm->timeSkinNum, 3);
  EXPECT_EQ(skin_manager::leftTime(), skin_manager::getSkinDuration);
  EXPECT_FALSE(sm->canUnlockSkin());

  // An owned time skin further on is passed over.
  store->set_int("skin_tank", 2);
  pass(24 * 3600);
  sm->rewardTimeSkin();
  EXPECT_EQ(stored("duck"), 2);
  // Every time skin owned: the last one granted stays current and never waits again.
  EXPECT_EQ(sm->timeSkinNum, 4);
  pass(48 * 3600);
  EXPECT_LE(skin_manager::leftTime(), eng::ticks::zero());
  EXPECT_FALSE(sm->canUnlockSkin());
}

TEST_F(time_skins, a_stored_start_that_is_not_a_whole_number_starts_the_wait_again) {
  for (const char* bad : {"", "12a", "1.5", " 42", "99999999999999999999999", "-"}) {
    store->set_text("lastSkinTime", bad);
    EXPECT_EQ(skin_manager::leftTime(), skin_manager::getSkinDuration) << '"' << bad << '"';
    EXPECT_EQ(store->get_text("lastSkinTime", ""), std::to_string(eng::wall_clock::now_local_ticks())) << bad;
  }
}

TEST_F(time_skins, a_clock_set_back_unlocks_nothing_early) {
  skin_manager::leftTime();
  pass(20 * 3600);
  pass(-30 * 3600);  // the player turns the clock back ten hours before the wait began
  EXPECT_EQ(skin_manager::leftTime(), skin_manager::getSkinDuration);
  EXPECT_FALSE(sm->canUnlockSkin());
  // The day counts from the start as stored: only once the clock reads a day past it.
  pass(10 * 3600 + 24 * 3600 - 1);
  EXPECT_FALSE(sm->canUnlockSkin());
  pass(1);
  EXPECT_TRUE(sm->canUnlockSkin());
}

TEST_F(time_skins, the_clock_offset_runs_the_wait_ahead) {
  skin_manager::leftTime();
  eng::wall_clock::set_offset_seconds(86400);
  EXPECT_LE(skin_manager::leftTime(), eng::ticks::zero());
  EXPECT_TRUE(sm->canUnlockSkin());
  sm->resetTimeSkin();
  EXPECT_EQ(skin_manager::leftTime(), skin_manager::getSkinDuration);
}

TEST_F(time_skins, without_time_skins_only_stage_skins_count) {
  table("code,prodType,prodValue\nbasic,b,0\nbus,s,3\n");
  skin_manager m;
  m.checkTimeSkinNum();
  EXPECT_EQ(m.timeSkinNum, -1);
  pass(48 * 3600);
  EXPECT_FALSE(m.canUnlockSkin());
  store->set_int("bestStage", 4);
  EXPECT_TRUE(m.canUnlockSkin());
  // The grant has nothing to give and stores nothing under a skin.
  m.rewardTimeSkin();
  EXPECT_EQ(m.timeSkinNum, -1);
  EXPECT_FALSE(store->has("skin_"));
}

}  // namespace
