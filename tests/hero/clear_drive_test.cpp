// The endless clear drive: the world moves back by whole segment lengths as the hero drives on, so that
// every position stays near the origin, and the drive, the clear zone and the decorations come out as
// they would with no shift at all.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/object.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/world_bend.h"
#include "src/camera/cam_game.h"
#include "src/game/game.h"
#include "src/hero/hero.h"
#include "src/world/map.h"
#include "tests/support/clear_drive.h"
#include "tests/support/stage_session.h"

namespace {

struct drive_result {
  double hero_z = 0;   // where the hero got to along the course (shift included)
  double piece_z = 0;  // where the next clear-zone piece goes (shift included)
  int decos = 0;       // decorations placed
  float farthest = 0;  // largest |coordinate| of any placed object seen
};

drive_result clear_drive(float shift_after, int frames) {
  // Other tests of this program point the assets elsewhere; a session reads the shipped ones.
  eng::set_asset_root(BD_SOURCE_ASSETS);
  eng::clear_template_cache();
  stage_session session(5);
  EXPECT_TRUE(session.loaded());
  eng::runtime& rt = session.rt();
  start_clear_drive(rt);
  map* m = map::instance;
  m->shiftAfter = shift_after;
  drive_result r;
  for (int i = 0; i < frames; ++i) {
    rt.frame(1.0f / 60);
    if (i % 60 == 0) {
      r.farthest = std::max(r.farthest, farthest_below(*m->owner()));
      r.farthest = std::max(r.farthest, farthest_below(*hero::instance->owner()));
      r.farthest = std::max(r.farthest, farthest_below(*cam_game::instance->owner()));
      const eng::vec3 pivot = eng::world_bend::get().pivot;
      r.farthest = std::max(r.farthest, std::fabs(pivot.z));
      EXPECT_NEAR(hero::instance->owner()->position().z, pivot.z, 60) << "the bend follows the hero";
    }
  }
  r.hero_z = double(hero::instance->owner()->position().z) + m->originZ;
  r.piece_z = double(m->tz) + m->originZ;
  r.decos = m->lastDecoN;
  return r;
}

TEST(clear_drive, the_world_moves_back_and_the_drive_comes_out_the_same) {
  // A minute at the full clear speed of 480 units a second: nearly 29,000 units.
  const drive_result shifted = clear_drive(1000, 3600);
  const drive_result plain = clear_drive(0, 3600);
  EXPECT_GT(plain.hero_z, 25000);
  EXPECT_GT(plain.farthest, 25000);
  EXPECT_LT(shifted.farthest, 3000);
  EXPECT_NEAR(shifted.hero_z, plain.hero_z, 2.0);
  EXPECT_NEAR(shifted.piece_z, plain.piece_z, 1e-3);
  EXPECT_EQ(shifted.decos, plain.decos);
  std::printf("clear drive: %.0f units; farthest position %.0f shifted, %.0f not\n", plain.hero_z, shifted.farthest,
              plain.farthest);
}

}  // namespace
