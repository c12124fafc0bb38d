// The model player keeps to human limits: it decides only on its ticks, ten times a second; each
// press and release lands a reaction delay (and some noise) after its decision; the skill setting
// moves the limits from a novice's to an expert's.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/runtime.h"
#include "src/autopilot/model_player.h"
#include "src/autopilot/replay.h"
#include "src/game/game.h"
#include "tests/support/stage_session.h"

namespace {

constexpr double frame = 1.0 / 60;
constexpr double eps = 1e-6;

TEST(model_player, the_skill_moves_the_limits_from_novice_to_expert) {
  const model_player::limits novice = model_player::limits::at(0), expert = model_player::limits::at(1);
  EXPECT_DOUBLE_EQ(novice.tick, 0.1);
  EXPECT_DOUBLE_EQ(novice.delay_min, 0.15);
  EXPECT_DOUBLE_EQ(novice.delay_max, 0.2);
  EXPECT_DOUBLE_EQ(novice.noise, 0.03);
  EXPECT_DOUBLE_EQ(expert.tick, 0.1);
  EXPECT_LT(expert.delay_max, novice.delay_min);
  EXPECT_LT(expert.noise, novice.noise);
  // Out of range or not a number: the nearest end, or the novice.
  EXPECT_DOUBLE_EQ(model_player::limits::at(-3).delay_min, novice.delay_min);
  EXPECT_DOUBLE_EQ(model_player::limits::at(7).delay_min, expert.delay_min);
  EXPECT_DOUBLE_EQ(model_player::limits::at(std::nanf("")).delay_min, novice.delay_min);

  EXPECT_EQ(model_player::skill_named("novice"), 0.0f);
  EXPECT_EQ(model_player::skill_named("average"), 0.5f);
  EXPECT_EQ(model_player::skill_named("expert"), 1.0f);
  EXPECT_EQ(model_player::skill_named("0.25"), 0.25f);
  for (const char* bad : {"", "pro", "1.5", "-0.1", "nan", "0.5x"}) EXPECT_FALSE(model_player::skill_named(bad)) << bad;
}

struct skill_case {
  const char* name;
  float skill;
};
void PrintTo(const skill_case& c, std::ostream* os) { *os << c.name; }

class model_limits : public ::testing::TestWithParam<skill_case> {};

TEST_P(model_limits, decisions_only_on_ticks_and_presses_a_delay_after_them) {
  const float skill = GetParam().skill;
  const model_player::limits l = model_player::limits::at(skill);
  stage_session game{11};
  ASSERT_TRUE(game.loaded());
  attempt_settings s;
  s.stage = 3;
  s.model_skill = skill;
  s.record = true;
  s.max_seconds = 25;
  game.play(s);
  const model_player* m = model_player::instance;
  ASSERT_NE(m, nullptr);

  // Decisions: at the first frame at or after each tick, one per tick.
  const std::vector<double>& d = m->decisions();
  ASSERT_GT(d.size(), 50u);
  long last_tick = -1;
  for (double t : d) {
    const long tick = long(std::floor((t - d[0]) / l.tick + eps));
    EXPECT_GT(tick, last_tick) << "two decisions in one tick at " << t;
    EXPECT_LT(t - d[0] - double(tick) * l.tick, frame + eps) << "a decision between ticks at " << t;
    last_tick = tick;
  }

  // Actions: each lands a reaction delay plus noise after its decision (a release after its press),
  // in the first frame at or after it was due.
  int presses = 0, fed = 0;
  for (const model_player::action& a : m->actions()) {
    if (a.done < 0) continue;
    ++fed;
    EXPECT_GE(a.done + eps, a.due);
    EXPECT_LT(a.done - a.due, frame + eps);
    EXPECT_GE(a.done - a.decided + eps, l.delay_min - l.noise) << "too quick for the skill";
    if (a.down) {
      ++presses;
      EXPECT_LE(a.due - a.decided, l.delay_max + l.noise + eps);
    }
  }
  EXPECT_GT(presses, 3);

  // What reached the input is exactly those actions, each latched the frame after it was fed (an
  // action fed in the attempt's last frame would be latched in a frame that is never played).
  const double last_frame = eng::game_time().time;
  int latched = 0;
  for (const model_player::action& a : m->actions())
    if (a.done >= 0 && a.done < last_frame - eps) ++latched;
  EXPECT_GE(latched, fed - 1);
  const replay_log& log = replay::instance->log;
  ASSERT_EQ(int(log.presses.size()), latched);
  std::size_t k = 0;
  for (const model_player::action& a : m->actions()) {
    if (a.done < 0 || a.done >= last_frame - eps) continue;
    EXPECT_EQ(log.presses[k].down, a.down);
    ++k;
  }
}

INSTANTIATE_TEST_SUITE_P(skills, model_limits,
                         ::testing::Values(skill_case{"novice", 0}, skill_case{"average", 0.5f},
                                           skill_case{"expert", 1}),
                         [](const ::testing::TestParamInfo<skill_case>& i) { return std::string(i.param.name); });

}  // namespace
