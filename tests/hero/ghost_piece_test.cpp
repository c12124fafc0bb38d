// A stage built and rebuilt before its first frame (as a whole-stage run does) keeps one of each moving
// piece. The first build's movers used to start anyway and move themselves out from under their
// destroyed segment: ghosts at the very places of the live ones, so that every bump against a mover
// pushed the hero twice (a block bump took it from 8 to 17 u/s).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "src/autopilot/replay.h"
#include "src/hero/hero.h"
#include "src/world/map.h"
#include "tests/support/stage_session.h"

namespace {

// The hero's new contacts with pieces that push it, with the step they came in.
struct push_log : eng::component {
  struct push {
    long long step;
    eng::vec3 at;  // the piece's position
  };
  std::vector<push> pushes;
  void on_collision(const eng::collision& c) override {
    if (!c.other || !(c.other->compare_tag("block") || c.other->compare_tag("blockRed") || c.other->compare_tag("wall")))
      return;
    pushes.push_back({eng::rt().time().physics_steps, c.other->position()});
  }
};

bool same_place(eng::vec3 a, eng::vec3 b) { return glm::length(a - b) < 1e-3f; }

TEST(ghost_pieces, a_stage_rebuilt_before_its_first_frame_keeps_one_of_each_mover) {
  // Stage 22 has sliders; seed 104 bumps into them.
  stage_session game{104};
  ASSERT_TRUE(game.loaded());
  attempt_settings s;
  s.stage = 22;
  s.autopilot = true;
  s.max_seconds = 60;
  int frames = 0;
  std::vector<eng::vec3> movers;
  push_log* log = nullptr;
  s.after_frame = [&] {
    if (++frames != 30) return;
    if (hero::instance) log = hero::instance->owner()->add_component<push_log>();
    ASSERT_TRUE(map::instance && map::instance->box_target);
    const eng::object* box = map::instance->box_target.get();
    for (std::size_t i = 0; i < box->child_count(); ++i) movers.push_back(box->child(i)->position());
  };
  game.play(s);
  ASSERT_FALSE(movers.empty());
  for (std::size_t i = 0; i < movers.size(); ++i)
    for (std::size_t j = i + 1; j < movers.size(); ++j)
      EXPECT_FALSE(same_place(movers[i], movers[j])) << "two movers at the same place: " << i << " and " << j;
  ASSERT_NE(log, nullptr);
  int pushes = 0;
  for (std::size_t i = 0; i < log->pushes.size(); ++i) {
    ++pushes;
    for (std::size_t j = i + 1; j < log->pushes.size(); ++j)
      EXPECT_FALSE(log->pushes[i].step == log->pushes[j].step && same_place(log->pushes[i].at, log->pushes[j].at))
          << "pushed twice by one piece in step " << log->pushes[i].step;
  }
  EXPECT_GT(pushes, 0);  // the attempt did bump into something
}

}  // namespace
