// The clear zone after a clear: pieces and decorations keep coming ahead of the hero, and what lies
// far behind it goes back to the pool; nothing changes before the clear.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "world_fixture.h"

namespace {

constexpr float eps = 1e-2f;

class map_clear : public world_fixture {
 protected:
  // Moves the hero along +z by `step` units per frame for n frames.
  void drive(int n, float step) {
    for (int i = 0; i < n; ++i) {
      eng::vec3 p = hero_obj->position();
      p.z += step;
      hero_obj->set_position(p);
      frames(1);
    }
  }
  void split(std::vector<float>& pieces, std::vector<float>& decos) {
    eng::object& box = child("map/box_deco");
    for (std::size_t i = 0; i < box.child_count(); ++i) {
      eng::object* o = box.child(i);
      if (source_name(o) == "clear") {
        EXPECT_NEAR(o->position().y, m->ty, eps);
        pieces.push_back(o->position().z);
      } else {
        decos.push_back(o->position().z);
      }
    }
    std::sort(pieces.begin(), pieces.end());
    std::sort(decos.begin(), decos.end());
  }
};

TEST_F(map_clear, nothing_is_added_while_the_stage_is_played) {
  use_test_segments();
  build(4);
  gm._st_game = en_game::game;
  const float tz = m->tz;
  drive(300, 8);  // far beyond the goal
  EXPECT_EQ(child("map/box_deco").child_count(), 45u);
  EXPECT_EQ(m->tz, tz);
  EXPECT_EQ(m->lastDecoN, 30);
}

TEST_F(map_clear, after_a_clear_pieces_come_48_apart_and_decorations_50_apart) {
  use_test_segments();
  build(4);
  const float ty = m->ty;
  gm._st_game = en_game::clear;
  drive(600, 8);  // 4800 units at the clear drive's top speed
  const float hz = hero_obj->position().z;
  // The world moves back by whole segments on the way (originZ): decorations follow the course's own z.
  const float oz = float(m->originZ);
  EXPECT_GT(oz, 0);
  EXPECT_EQ(std::fmod(oz, m->mapGap), 0);
  EXPECT_EQ(m->ty, ty) << "the clear zone stays at one level";
  EXPECT_GT(m->lastDecoN, 100);
  EXPECT_GT(m->tz - 300, hz);
  EXPECT_GT(m->decoGap * float(m->lastDecoN - 20), hz + oz);

  std::vector<float> pieces, decos;
  split(pieces, decos);
  ASSERT_GE(pieces.size(), 2u);
  ASSERT_GE(decos.size(), 2u);
  for (std::size_t i = 1; i < pieces.size(); ++i) EXPECT_NEAR(pieces[i] - pieces[i - 1], 48, eps);
  for (std::size_t i = 1; i < decos.size(); ++i) EXPECT_NEAR(decos[i] - decos[i - 1], 50, eps);
  EXPECT_NEAR(pieces.back(), m->tz - 48, eps);
  EXPECT_NEAR(decos.back() + oz, 50 * float(m->lastDecoN - 1), eps);
  // Far behind the hero everything went back to the pool; nearer than that nothing did.
  EXPECT_GE(pieces.front(), hz - m->recycleBehind - eps);
  EXPECT_LT(pieces.front(), hz - m->recycleBehind + 48 + 8);
  EXPECT_GE(decos.front(), hz - m->recycleBehind - eps);
  EXPECT_LT(decos.front(), hz - m->recycleBehind + 50 + 8);
}

TEST_F(map_clear, a_long_clear_drive_keeps_the_pool_bounded) {
  use_test_segments();
  build(4);
  gm._st_game = en_game::clear;
  drive(200, 8);
  const std::size_t objects = rt.live_object_count();
  drive(3000, 8);
  EXPECT_LE(rt.live_object_count(), objects + 2);
  EXPECT_LE(child("map/box_deco").child_count(), 60u);
}

}  // namespace
