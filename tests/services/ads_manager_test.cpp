// Rewarded videos: the load back-off, readiness, the rewards and their codes, one manager per run,
// malformed settings, and the local service's failures.
#include <gtest/gtest.h>

#include "src/game/game.h"
#include "src/services/ads_manager.h"
#include "src/skins/skin_manager.h"
#include "tests/services/services_fixture.h"

namespace {

// Runs the rewarded-video manager frame by frame against the local ads provider, from the first
// load to the reward. Tests set the provider's failure counters and read its load and show counts.
// The usual path is make_manager, make_game_over, until_ready, showRewardAd and watch_and_close,
// after which the play state, the life and the skin grants tell which reward was given. Failures
// meant for the first load must be set before the manager exists, because it starts loading by
// itself.
struct counting_skins : skin_manager {
  int granted = 0;
  void rewardTimeSkin() override { ++granted; }
};

class ads : public services_fixture {
 protected:
  // Fixed, short latencies keep the waits in the tests predictable: a wait of one second covers a
  // load of 0.5 s.
  ads() : prov(eng::the_ads_provider()) {
    prov.load_latency = 0.5f;
    prov.init_latency = 0.1f;
  }
  // The life count is static and would carry over into the next test.
  ~ads() override { game::life = 0; }

  // An ads_manager on a new object, its settings file chosen before it is created.
  ads_manager* make_manager(const std::string& settings = "services/ads.settings") {
    eng::object* o = rt.create("ads");
    o->set_active(false);
    auto* m = o->add_component<ads_manager>();
    m->settingsFile = settings;
    o->set_active(true);
    return m;
  }
  // A game that is in its game-over state with one revive left, and a skin manager that counts grants.
  void make_game_over() {
    eng::object* o = rt.create("game");
    g = o->add_component<game>();
    skins = rt.create("skins")->add_component<counting_skins>();
    frames(2);
    g->set_st_game(en_game::game);
    // Set after entering the game state and before the game over, so exactly one revive is left
    // whatever the state change did to the count.
    game::life = 1;
    g->set_st_play(en_play::over);
  }
  void until_ready(ads_manager* m) {
    // The frame limit turns a video that never loads into a failed check instead of an endless
    // loop. A failed ASSERT leaves only this helper, not the calling test.
    for (int i = 0; i < 600 && !m->rewardAdIsReady(); ++i) frames(1);
    ASSERT_TRUE(m->rewardAdIsReady());
  }
  // Plays the video on screen to its end, then closes it with its close control.
  void watch_and_close() {
    ASSERT_TRUE(prov.showing);
    // Goes 0.2 s past the end, so the reward is earned before the close control is tapped.
    seconds(prov.seconds_left() + 0.2);
    tap(eng::ads_provider::close_rect(k_w, k_h));
    frames(2);
  }

  eng::ads_provider& prov;
  game* g = nullptr;
  counting_skins* skins = nullptr;
};

TEST_F(ads, three_failed_loads_wait_2_4_and_8_seconds_and_a_success_resets_the_wait) {
  prov.fail_next_loads = 3;
  ads_manager* m = make_manager();
  std::vector<double> delays;
  std::vector<int> loads_before_retry;
  int seen = 0;
  for (int i = 0; i < 60 * 30 && !m->rewardAdIsReady(); ++i) {
    frames(1);
    // A higher attempt count marks a new failed load. The wait doubles with it: attempts 1, 2 and
    // 3 give 2, 4 and 8 s.
    if (m->retryAttempt_r > seen) {
      seen = m->retryAttempt_r;
      delays.push_back(m->retryDelay);
      // The reload waits for its delay: no load goes out just before it is due.
      const int loads = prov.loads;
      // The two waits straddle the due time: for a delay of 2 s the load count is read at 1.9 s,
      // unchanged, and at 2.1 s, one higher.
      seconds(m->retryDelay - 0.1);
      EXPECT_EQ(prov.loads, loads) << "a reload before its delay of " << m->retryDelay << " s";
      seconds(0.2);
      EXPECT_EQ(prov.loads, loads + 1);
    }
  }
  EXPECT_EQ(delays, (std::vector<double>{2, 4, 8}));
  EXPECT_TRUE(m->rewardAdIsReady());
  EXPECT_EQ(m->retryAttempt_r, 0);
  // Used, then a failure after the success: the wait starts again from 2 s.
  make_game_over();
  // The video already loaded is not affected; the failure hits the load that follows its closing.
  prov.fail_next_loads = 1;
  m->showRewardAd("revive");
  watch_and_close();
  // Long enough for the 0.5 s load to fail, but shorter than the 2 s retry wait, so the count is
  // still 1.
  seconds(1);
  EXPECT_EQ(m->retryAttempt_r, 1);
  EXPECT_EQ(m->retryDelay, 2);
  EXPECT_TRUE(logged("sdk init complete"));
}

TEST_F(ads, revive_while_no_video_is_ready_changes_nothing_and_shows_once_ready) {
  prov.fail_next_loads = 1000;
  ads_manager* m = make_manager();
  make_game_over();
  // A marker value: a refused show must leave it alone, while an accepted one replaces it at once,
  // before any frame runs.
  m->rewardCode = "car";
  seconds(1);
  m->showRewardAd("revive");
  frames(2);
  EXPECT_EQ(m->rewardCode, "car");
  EXPECT_EQ(prov.shows, 0);
  EXPECT_FALSE(prov.showing);
  EXPECT_EQ(g->st_play(), en_play::over);
  EXPECT_EQ(game::life, 1);

  prov.fail_next_loads = 0;
  until_ready(m);
  m->showRewardAd("revive");
  EXPECT_EQ(m->rewardCode, "revive");
  EXPECT_TRUE(prov.showing);
  watch_and_close();
  EXPECT_EQ(g->st_play(), en_play::play);
  EXPECT_EQ(game::life, 0);
  EXPECT_EQ(skins->granted, 0);
  // Closed and used: the next video is being loaded at once.
  EXPECT_TRUE(prov.loading || m->rewardAdIsReady());
}

TEST_F(ads, a_car_reward_during_the_game_over_screen_grants_the_skin_not_a_revive) {
  ads_manager* m = make_manager();
  make_game_over();
  until_ready(m);
  // The code given here picks the reward, not the state of the game, so the open game-over screen
  // and its life stay as they are.
  m->showRewardAd("car");
  watch_and_close();
  EXPECT_EQ(skins->granted, 1);
  EXPECT_EQ(g->st_play(), en_play::over);
  EXPECT_EQ(game::life, 1);
  EXPECT_EQ(m->rewardCode, "car");  // kept after the grant
}

TEST_F(ads, a_video_closed_before_its_end_grants_nothing_and_the_next_one_loads) {
  ads_manager* m = make_manager();
  make_game_over();
  until_ready(m);
  m->showRewardAd("revive");
  seconds(1);
  // Makes sure the tap comes well before the end; otherwise the missing reward would prove
  // nothing.
  ASSERT_GT(prov.seconds_left(), 1);
  tap(eng::ads_provider::close_rect(k_w, k_h));
  seconds(0.1);
  EXPECT_FALSE(prov.showing);
  EXPECT_EQ(prov.rewards, 0);
  EXPECT_EQ(g->st_play(), en_play::over);
  until_ready(m);
}

TEST_F(ads, a_video_that_fails_to_display_grants_nothing_and_loads_again_at_once) {
  ads_manager* m = make_manager();
  make_game_over();
  until_ready(m);
  // Set once a video is ready, so loading has succeeded and only the display fails. The reload
  // then goes out within two frames and the attempt count stays 0: the back-off is for failed
  // loads.
  prov.fail_next_displays = 1;
  const int loads = prov.loads;
  m->showRewardAd("revive");
  frames(2);
  EXPECT_FALSE(prov.showing);
  EXPECT_EQ(prov.loads, loads + 1);
  EXPECT_EQ(m->retryAttempt_r, 0);
  EXPECT_EQ(g->st_play(), en_play::over);
}

TEST_F(ads, the_page_is_modal_while_the_video_plays) {
  ads_manager* m = make_manager();
  until_ready(m);
  m->showRewardAd("car");
  frames(1);
  eng::input_event e;
  e.position = {360, 640};
  eng::push_input_event(e);
  frames(1);
  // The event lands on the playing video, which must keep it from the game's own input.
  EXPECT_FALSE(eng::input().pointer_held());
  EXPECT_TRUE(prov.showing);
}

TEST_F(ads, a_second_manager_destroys_itself_and_the_service_starts_once) {
  ads_manager* first = make_manager();
  seconds(1);
  make_manager();
  frames(2);
  EXPECT_EQ(ads_manager::instance, first);
  EXPECT_EQ(rt.find("ads"), first->owner()) << "the copy's object is gone, the first stays";
  int managers = 0;
  // Both roots are searched, since a manager that outlives scene loads need not sit below the
  // scene root. Each match adds one.
  for (std::size_t i = 0; i < rt.scene_root().child_count(); ++i)
    managers += rt.scene_root().child(i)->get_component<ads_manager>() != nullptr;
  for (std::size_t i = 0; i < rt.persistent_root().child_count(); ++i)
    managers += rt.persistent_root().child(i)->get_component<ads_manager>() != nullptr;
  EXPECT_EQ(managers, 1);
  EXPECT_EQ(count_logged("sdk init complete"), 1);
}

TEST_F(ads, the_manager_survives_a_scene_load) {
  ads_manager* m = make_manager();
  // Accepts any scene name and builds nothing, so whatever is left after the load has survived it.
  rt.set_scene_builder([](const std::string&, eng::object&) { return true; });
  rt.load_scene("other");
  frames(2);
  EXPECT_EQ(ads_manager::instance, m);
  until_ready(m);
}

TEST_F(ads, malformed_settings_give_one_log_line_and_no_videos) {
  for (const char* file : {"services/bad_key.settings", "services/bad_unit.settings", "services/not_json.settings",
                           "services/none.settings"}) {
    SCOPED_TRACE(file);
    logs().clear();
    ads_manager* m = make_manager(file);
    seconds(2);
    EXPECT_FALSE(m->settingsValid);
    EXPECT_FALSE(m->rewardAdIsReady());
    EXPECT_FALSE(prov.started);
    EXPECT_EQ(count_logged("malformed: no rewarded videos"), 1);
    m->showRewardAd("revive");
    EXPECT_EQ(prov.shows, 0);
    // The manager must be gone before the next file is tried, or the new one would count as a
    // second manager and destroy itself.
    rt.destroy(m->owner());
    frames(1);
  }
}

TEST(ad_settings, key_and_unit_forms) {
  // A key has exactly 86 characters, so 85 and 87 fail; an underscore is allowed and a hyphen is
  // not. A unit id is 16 lower-case hex digits.
  const std::string key86(86, 'k');
  EXPECT_TRUE(ads_manager::validSdkKey(key86));
  EXPECT_TRUE(ads_manager::validSdkKey(std::string(85, 'a') + "_"));
  EXPECT_FALSE(ads_manager::validSdkKey(std::string(85, 'a')));
  EXPECT_FALSE(ads_manager::validSdkKey(std::string(87, 'a')));
  EXPECT_FALSE(ads_manager::validSdkKey(std::string(85, 'a') + "-"));
  EXPECT_TRUE(ads_manager::validUnitId("0123456789abcdef"));
  EXPECT_FALSE(ads_manager::validUnitId("0123456789ABCDEF"));
  EXPECT_FALSE(ads_manager::validUnitId("0123456789abcde"));
  EXPECT_FALSE(ads_manager::validUnitId("0123456789abcdeg"));
}

TEST_F(ads, with_no_network_nothing_ever_loads) {
  eng::the_network().forced = "none";
  ads_manager* m = make_manager();
  seconds(20);
  EXPECT_FALSE(m->rewardAdIsReady());
  EXPECT_GE(m->retryAttempt_r, 2);
  eng::the_network().forced = "local";
  // A retry may just have been scheduled, so the full delay is waited out, plus a second for the
  // load itself.
  seconds(m->retryDelay + 1);
  EXPECT_TRUE(m->rewardAdIsReady());
}

}  // namespace
