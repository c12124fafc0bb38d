// Replays are exact whatever looks at the course: an attempt recorded while the autopilot's sight
// scans the course ahead plays back without it to the bit-identical state of every body, and an
// attempt played with nothing looking plays back the same while a scan as busy as that sight runs.
#include <gtest/gtest.h>

#include <optional>

#include "app/attempt_watch.h"
#include "engine/core/object.h"
#include "engine/core/state_hash.h"
#include "engine/physics/raycast.h"
#include "src/autopilot/autopilot.h"
#include "src/game/game.h"
#include "src/hero/hero.h"
#include "tests/support/stage_session.h"

namespace {

using eng::state_hash;

// Every body's state and the hero's and the game's.
std::uint64_t world_state(eng::runtime& rt) {
  state_hash s;
  attempt_watch::add_end_state(s, rt);
  s.add(rt.random().next_u32());
  return s.h;
}

// Looks at the course the way the autopilot's sight does, without driving: every frame a fan of rays
// down onto the strip ahead of the hero, and rays along the hero's heading at the pieces.
struct eyes : eng::component {
  int seen = 0;
  void on_frame() override {
    const hero* h = hero::instance;
    if (!h) return;
    const eng::vec3 p = h->owner()->position();
    for (int row = 0; row < 8; ++row)
      for (int col = 0; col < 12; ++col) {
        const eng::vec3 from(p.x - 7.5f + 1.25f * float(col), p.y + 6, p.z + 3.5f * float(row));
        if (eng::physics::raycast(from, {0, -1, 0}, 20)) ++seen;
      }
    for (int k = -3; k <= 3; ++k) {
      const eng::vec3 dir = h->owner()->forward() + h->owner()->right() * (0.15f * float(k));
      if (eng::physics::raycast(p + eng::vec3(0, 0.3f, 0), dir, 28, eng::all_layers, true)) ++seen;
    }
  }
};

struct run {
  attempt_result result;
  std::uint64_t hash = 0;
  replay_log log;
  int seen = 0;
};

// autopilot: it drives (and looks); otherwise the presses of `from` are fed, with the scan of `eyes`
// running or not.
run play(int stage, std::uint64_t seed, const std::optional<replay_log>& from, bool look) {
  stage_session game(seed);
  EXPECT_TRUE(game.loaded());
  eyes* e = look && from ? game.rt().create("eyes")->add_component<eyes>() : nullptr;
  attempt_settings s;
  s.stage = stage;
  s.max_seconds = 45;
  s.autopilot = !from;
  s.record = true;
  s.replay_from = from;
  run r;
  r.result = game.play(s);
  r.hash = world_state(game.rt());
  r.log = replay::instance->log;
  r.seen = e ? e->seen : 0;
  return r;
}

struct row {
  int stage;
  std::uint64_t seed;
};

#if defined(__SANITIZE_ADDRESS__)
const row table[] = {{2, 4242}, {13, 4242}, {50, 101}};  // the sanitizer build is slow: a few
#else
const row table[] = {{1, 101},   {3, 4242}, {7, 102},   {10, 4242}, {13, 4242}, {17, 103},  {22, 104},
                     {26, 4242}, {31, 105}, {35, 4242}, {40, 101},  {44, 102},  {47, 4242}, {50, 103}};
#endif

TEST(replay_exact, the_autopilots_sight_and_a_busy_scan_change_nothing_in_a_replay) {
  int clears = 0;
  for (const row& t : table) {
    // Recorded while the autopilot looks and drives; played back with nothing looking.
    const run recorded = play(t.stage, t.seed, std::nullopt, false);
    ASSERT_GT(recorded.log.presses.size(), 1u) << t.stage;
    const run blind = play(t.stage, t.seed, recorded.log, false);
    EXPECT_EQ(blind.result.outcome, recorded.result.outcome) << "stage " << t.stage << " seed " << t.seed;
    EXPECT_EQ(blind.result.seconds, recorded.result.seconds) << "stage " << t.stage << " seed " << t.seed;
    EXPECT_EQ(blind.hash, recorded.hash) << "stage " << t.stage << " seed " << t.seed;
    // The other way round: recorded with nothing looking, played back under a busy scan.
    const run watched = play(t.stage, t.seed, blind.log, true);
    EXPECT_GT(watched.seen, 1000);
    EXPECT_EQ(watched.result.outcome, blind.result.outcome) << "stage " << t.stage << " seed " << t.seed;
    EXPECT_EQ(watched.hash, blind.hash) << "stage " << t.stage << " seed " << t.seed;
    clears += recorded.result.outcome == "clear";
  }
  EXPECT_GT(clears, 0);
}

}  // namespace
