// The autopilot's settings are clamped where they are read, its decisions are read-only, and it and
// the replay component ride on the hero only when a run asks for them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

#include "app/script_runner.h"
#include "engine/core/field_access.h"
#include "engine/core/object.h"
#include "src/autopilot/autopilot.h"
#include "src/game/game.h"
#include "src/hero/hero.h"
#include "tests/support/stage_session.h"

namespace {

constexpr float nan = std::numeric_limits<float>::quiet_NaN();

// Stage 3 started with the autopilot on, a second driven.
struct driving {
  stage_session game{7};
  driving() {
    attempt_settings s;
    s.stage = 3;
    s.max_seconds = 0;
    s.autopilot = true;
    game.play(s);
    autopilot::instance->on = true;
    frames(60);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) game.rt().frame(1.0f / 60);
  }
};

struct setting_case {
  const char* name;
  float look_ahead = 28, plan_interval = 0.1f;
  int rays_per_frame = 96;
};

TEST(autopilot_fields, settings_out_of_range_are_clamped_where_they_are_read) {
  const setting_case cases[] = {
      {"look_ahead 0", 0},
      {"look_ahead -1", -1},
      {"look_ahead 1e9", 1e9f},
      {"look_ahead NaN", nan},
      {"look_ahead inf", std::numeric_limits<float>::infinity()},
      {"plan_interval -1", 28, -1},
      {"plan_interval 0", 28, 0},
      {"plan_interval 1e9", 28, 1e9f},
      {"plan_interval NaN", 28, nan},
      {"rays_per_frame -5", 28, 0.1f, -5},
      {"rays_per_frame huge", 28, 0.1f, std::numeric_limits<int>::max()},
  };
  for (const setting_case& c : cases) {
    SCOPED_TRACE(c.name);
    driving d;
    autopilot* a = autopilot::instance;
    a->look_ahead = c.look_ahead;
    a->plan_interval = c.plan_interval;
    a->rays_per_frame = c.rays_per_frame;
    const int plans = a->plans;
    d.frames(150);  // 2.5 s: no crash, no abort, no runaway allocation
    EXPECT_GT(a->plans, plans) << "it still plans";
  }
}

TEST(autopilot_fields, a_script_setting_look_ahead_zero_keeps_the_game_running) {
  driving d;
  std::istringstream in("set @autopilot.look_ahead 0\nseconds 2\nget @autopilot.plans\n");
  std::ostringstream out;
  EXPECT_EQ(app::run_script(in, out, d.game.rt()), 0) << out.str();
  EXPECT_EQ(game::instance->st_game(), en_game::game);
}

TEST(autopilot_fields, what_it_decided_is_read_only) {
  driving d;
  for (const char* f : {"pressing", "target_yaw", "plan_cost", "plans", "presses", "escapes", "frame_ms"}) {
    SCOPED_TRACE(f);
    const std::string path = std::string("@autopilot.") + f;
    EXPECT_TRUE(eng::access_get(path).ok);
    EXPECT_FALSE(eng::access_set(path, eng::value(1)).ok);
  }
  for (const char* f : {"on", "look_ahead", "plan_interval", "rays_per_frame", "trace"}) {
    SCOPED_TRACE(f);
    const std::string path = std::string("@autopilot.") + f;
    const eng::access_result now = eng::access_get(path);
    ASSERT_TRUE(now.ok);
    EXPECT_TRUE(eng::access_set(path, now.v).ok);
  }
}

TEST(autopilot_fields, the_autopilot_and_replay_come_only_when_asked_for) {
  stage_session game{3};
  ASSERT_TRUE(game.loaded());
  eng::object* h = hero::instance->owner();
  EXPECT_EQ(h->get_component<autopilot>(), nullptr);
  EXPECT_EQ(h->get_component<replay>(), nullptr);

  // An attempt that neither drives by itself nor records leaves them out.
  attempt_settings s;
  s.stage = 2;
  s.max_seconds = 1;
  game.play(s);
  EXPECT_EQ(h->get_component<autopilot>(), nullptr);
  EXPECT_EQ(h->get_component<replay>(), nullptr);

  // A script that reaches them brings them: the autopilot on the hero, driving.
  std::istringstream in("set @autopilot.on true\nseconds 3\nexpect @autopilot.presses > 0\nget @replay.recording\n");
  std::ostringstream out;
  EXPECT_EQ(app::run_script(in, out, game.rt()), 0) << out.str();
  EXPECT_NE(h->get_component<autopilot>(), nullptr);
  EXPECT_EQ(h->get_component<autopilot>(), autopilot::instance);
  EXPECT_NE(h->get_component<replay>(), nullptr);
}

}  // namespace
