// The splash: the end test with both tolerances, one request for "game", the fallback; the video
// player's time as a real player keeps it; the clips made at build time.
#include <gtest/gtest.h>

#include "engine/platform/video_player.h"
#include "src/game/mobile_services_init.h"
#include "src/game/splash_main.h"
#include "tests/services/services_fixture.h"

namespace {

class splash : public services_fixture {
 protected:
  splash() {
    rt.set_scene_builder([this](const std::string& name, eng::object& root) {
      builds.push_back(name);
      if (name == "splash") return eng::build_scene(name, root);
      root.add_child("game_root");
      return true;
    });
  }
  ~splash() override {
    for (const char* c : {"test/short.mp4", "test/long.mp4", "test/far.mp4"}) eng::set_clip_info(c, std::nullopt);
  }
  // A splash on its own with a clip that states `length` and holds at `last_frame`.
  splash_main* make(const std::string& clip, double length, double last_frame) {
    eng::set_clip_info(clip, eng::clip_info{length, last_frame, 360, 640});
    eng::object* v = rt.create("video");
    player = v->add_component<eng::video_player>();
    eng::object* o = rt.create("splash");
    eng::object* logo = rt.create("splash1");
    o->set_active(false);
    auto* s = o->add_component<splash_main>();
    s->clip_android = clip;
    s->vp.reset(player);
    s->splash1.reset(logo);
    o->set_active(true);
    return s;
  }
  int game_loads() const { return int(std::count(builds.begin(), builds.end(), "game")); }
  std::vector<std::string> builds;
  eng::video_player* player = nullptr;
};

TEST_F(splash, splash1_is_hidden_and_the_clip_plays_from_the_start) {
  make("test/long.mp4", 2.0, 1.96);
  EXPECT_FALSE(rt.find("splash1")->active_self());
  frames(1);
  EXPECT_TRUE(player->isPlaying());
  EXPECT_NEAR(player->time(), 1.0 / 60, 1e-6);
  EXPECT_EQ(player->length(), 2.0);
}

TEST_F(splash, the_end_test_takes_the_clip_to_its_end_within_the_tolerances) {
  struct clip_case {
    const char* name;
    double length, last_frame;
    double earliest, latest;  // when the game may be requested, seconds
  } cases[] = {
      {"test/long.mp4", 2.0, 1.96, 1.69, 1.72},   // a normal clip: the stall test is met 0.3 s before the end
      {"test/short.mp4", 2.0, 1.80, 1.69, 1.72},  // a clip that stops 0.2 s short still ends the splash
  };
  for (const clip_case& c : cases) {
    SCOPED_TRACE(c.name);
    builds.clear();
    make(c.name, c.length, c.last_frame);
    // The player outlives the load of "game", so its time at the request can be read afterwards.
    rt.keep_across_loads(player->owner());
    double requested = -1;
    for (int i = 0; i < 600 && requested < 0; ++i) {
      rt.frame(1.0f / 60);
      if (game_loads() > 0) requested = player->time();
    }
    ASSERT_GE(requested, 0) << "the splash never ended";
    EXPECT_GE(requested, c.earliest);
    EXPECT_LE(requested, c.latest);
    EXPECT_TRUE(logged("video end"));
    frames(2);
    EXPECT_EQ(game_loads(), 1);
  }
}

TEST_F(splash, a_clip_whose_time_stalls_far_from_its_end_never_ends_the_splash_but_the_time_runs_out) {
  // Stalls 0.5 s short: neither test holds; the splash waits (there is no timer beyond the end test).
  splash_main* s = make("test/far.mp4", 2.0, 1.5);
  seconds(4);
  EXPECT_FALSE(s->bl_flag);
  EXPECT_EQ(game_loads(), 0);
  EXPECT_DOUBLE_EQ(player->time(), 1.5);
}

TEST_F(splash, the_end_test_requests_game_once_and_the_fallback_once_more_if_the_splash_stays) {
  // The stated length is shorter than where the clip's time goes, so the end test would hold every
  // frame; the splash objects are kept across the load, as if the splash scene were still there.
  splash_main* s = make("test/long.mp4", 1.0, 1.96);
  rt.keep_across_loads(s->owner());
  rt.keep_across_loads(player->owner());
  for (int i = 0; i < 600 && !s->bl_flag; ++i) frames(1);
  frames(1);
  EXPECT_EQ(game_loads(), 1);
  seconds(1.3);
  EXPECT_EQ(game_loads(), 1);
  seconds(0.2);
  EXPECT_EQ(game_loads(), 2) << "the fallback 1.4 s after the first request";
  seconds(3);
  EXPECT_EQ(game_loads(), 2);
}

TEST_F(splash, the_splash_scene_loads_and_hands_over_to_game) {
  ASSERT_TRUE(rt.load_scene_now("splash"));
  seconds(3);
  EXPECT_EQ(game_loads(), 1);
  EXPECT_NE(rt.find("game_root"), nullptr);
  EXPECT_TRUE(eng::the_game_services().package_started);
}

TEST_F(splash, the_mobile_services_package_starts_once) {
  rt.create("a")->add_component<mobile_services_init>();
  EXPECT_TRUE(eng::the_game_services().package_started);
  EXPECT_TRUE(eng::the_game_services().signing_in) << "the settings ask for sign-in at launch";
  rt.create("b")->add_component<mobile_services_init>();
  seconds(1);
  EXPECT_TRUE(eng::the_game_services().signed_in);
}

TEST_F(splash, the_clips_made_at_build_time_state_their_lengths) {
  const auto splash_clip = eng::probe_clip("video/splash.mp4");
  ASSERT_TRUE(splash_clip);
  EXPECT_NEAR(splash_clip->length, 2.0, 0.05);
  EXPECT_EQ(splash_clip->width, 360);
  EXPECT_EQ(splash_clip->height, 640);
  const auto reward = eng::probe_clip("video/reward.mp4");
  ASSERT_TRUE(reward);
  EXPECT_NEAR(reward->length, 5.0, 0.05);
}

TEST_F(splash, the_decoder_gives_the_pictures_of_the_title) {
  const auto file = eng::resolve_asset_path("video/splash.mp4");
  ASSERT_TRUE(file);
  auto d = eng::open_video_decoder(*file);
  ASSERT_TRUE(d);
  ASSERT_TRUE(d->advance_to(0));
  const auto first = d->rgba();
  EXPECT_TRUE(d->advance_to(1.9));
  EXPECT_NE(d->rgba(), first) << "the title has moved";
  EXPECT_FALSE(d->advance_to(1.9));
  EXPECT_TRUE(d->advance_to(0.5)) << "a step back starts again from the beginning";
}

}  // namespace
