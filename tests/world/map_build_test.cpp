// How map lays a stage out: the loaded groups, the picked segments, the 0.01 steps and the drops,
// mirroring, the goal, the clear-zone pieces and the decorations; teardown and rebuild.
#include <gtest/gtest.h>

#include <set>

#include "world_fixture.h"

namespace {

// Stages are built through the fixture's build(), which sets gm._currentStage and resets the map;
// the tests then read ar_generated, goalZ, ty, tz and the children of the map's boxes. Tests that
// build first call use_test_segments(), whose segment names carry group and index, so
// source_name() shows which one was picked. The expected places follow one rule: middle pieces
// start at z 24 and lie 48 apart, each 0.01 lower than the last, and a drop replaces that step
// with 5 down and 5 further on.
constexpr float eps = 1e-3f;

class map_build : public world_fixture {};

// Checks what the fixture's scene load left in ar_map, so use_test_segments() must stay out of
// this test: it clears that list.
TEST_F(map_build, load_stops_at_the_first_missing_group_and_index) {
  // tests/assets/world/map holds 0.0, 0.1, 1.0 and 3.0: group 2 is missing, so 3.0 is never reached.
  ASSERT_EQ(m->ar_map.size(), 2u);
  ASSERT_EQ(m->ar_map[0].size(), 2u);
  ASSERT_EQ(m->ar_map[1].size(), 1u);
  EXPECT_EQ(m->ar_map[0][1].proto->name(), "seg_0.1");
  EXPECT_EQ(m->ar_map[1][0].proto->name(), "seg_1.0");
}

TEST_F(map_build, stage_seven_is_the_worked_example) {
  use_test_segments();
  build(7);
  ASSERT_EQ(m->ar_generated.size(), 6u);
  struct piece {
    const char* source;
    float z, y, scale_x;
  };
  // Stage 7 is odd, so middle segments 0 and 2 are mirrored. The first three step down 0.01 each;
  // the fourth is a drop, so z is 168 + 5 = 173 and y is -0.03 - 5 = -5.03. The goal piece follows
  // at 173 + 48 = 221, one more 0.01 down.
  const piece expected[] = {{"start", 0, 0, 1},          {"seg_0.1", 24, -0.01f, -1}, {"seg_0.2", 72, -0.02f, 1},
                            {"seg_0.3", 120, -0.03f, -1}, {"seg_0.2", 173, -5.03f, 1}, {"goal", 221, -5.04f, 1}};
  for (std::size_t i = 0; i < 6; ++i) {
    eng::object* o = m->ar_generated[i].get();
    ASSERT_TRUE(o);
    EXPECT_EQ(source_name(o), expected[i].source) << i;
    EXPECT_EQ(o->parent(), m->owner());
    EXPECT_NEAR(o->position().x, 0, eps);
    EXPECT_NEAR(o->position().z, expected[i].z, eps) << i;
    EXPECT_NEAR(o->position().y, expected[i].y, eps) << i;
    EXPECT_EQ(o->local_scale().x, expected[i].scale_x) << i;
  }
  // goalZ is the goal piece's z plus 48 and 30: 221 + 78 = 299. ty lies one 0.01 step below the
  // goal piece, and tz, 269 + 720 = 989, is the place after the fifteenth clear-zone piece.
  EXPECT_NEAR(m->goalZ, 299, eps);
  EXPECT_NEAR(m->ty, -5.05f, eps);
  EXPECT_NEAR(m->tz, 269 + 15 * 48, eps);
  EXPECT_FALSE(gm.bl_timeRace);
  EXPECT_EQ(m->chapter, 1);

  // Fifteen clear-zone pieces at 269, 317, ..., 941, all at the clear level; thirty decorations.
  eng::object& deco = child("map/box_deco");
  std::vector<float> clear_z;
  std::multiset<float> deco_z;
  for (std::size_t i = 0; i < deco.child_count(); ++i) {
    eng::object* o = deco.child(i);
    if (source_name(o) == "clear") {
      EXPECT_NEAR(o->position().y, -5.05f, eps);
      clear_z.push_back(o->position().z);
    } else {
      EXPECT_EQ(source_name(o), "deco_1");  // stage 7 is chapter 1
      const eng::vec3 p = o->position();
      EXPECT_GE(std::abs(p.x), 55 - eps);
      EXPECT_LE(std::abs(p.x), 85 + eps);
      EXPECT_GE(p.y, -90 - eps);
      EXPECT_LE(p.y, -60 + eps);
      deco_z.insert(p.z);
    }
  }
  ASSERT_EQ(clear_z.size(), 15u);
  for (std::size_t k = 0; k < 15; ++k) EXPECT_NEAR(clear_z[k], 269 + 48 * float(k), eps);
  // Decorations lie 50 apart from z 0, so the thirtieth is at 29 * 50 = 1450. A multiset sorts
  // them and still counts two that share a z.
  ASSERT_EQ(deco_z.size(), 30u);
  EXPECT_NEAR(*deco_z.begin(), 0, eps);
  EXPECT_NEAR(*deco_z.rbegin(), 1450, eps);
  EXPECT_EQ(m->lastDecoN, 30);
  EXPECT_NEAR(m->goalZ, clear_z[0] + 30, eps);
}

// What one stage must build. picks holds segment indices within the group in course order, repeats
// included; drops counts positions in picks, so {0, 5} means the first and the sixth middle piece.
struct stage_case {
  int stage;
  int group;
  std::vector<int> picks;
  std::vector<int> drops;  // middle indices that step down 5
  bool time_race;
  int chapter;
};

TEST_F(map_build, stages_pick_their_group_segments_drops_and_mirroring) {
  use_test_segments();
  const stage_case cases[] = {
      {1, 0, {0, 0, 1}, {}, false, 0},
      {5, 0, {0, 2, 1, 2, 3}, {0}, false, 4},
      {10, 0, {0, 1, 2, 3, 4, 5}, {0, 5}, true, 0},
      {20, 1, {0, 1, 2, 3, 4, 5}, {0, 5}, true, 1},
      {21, 2, {0, 0, 1}, {}, false, 0},
      {50, 4, {0, 1, 2, 3, 4, 5}, {0, 5}, true, 4},
      {51, 4, {0, 1, 2, 3, 4, 5}, {0, 5}, true, 4},  // above 50 builds stage 50
      {-23, 2, {3, 3, 3, 3, 3}, {}, false, 0},
  };
  for (const stage_case& c : cases) {
    SCOPED_TRACE("stage " + std::to_string(c.stage));
    build(c.stage);
    // Mirroring goes by the stage really built: 51 is odd, but it builds as 50, so its first
    // segment is plain.
    const int s = c.stage > 50 ? 50 : c.stage;
    ASSERT_EQ(m->ar_generated.size(), c.picks.size() + 2);
    EXPECT_EQ(gm.bl_timeRace, c.time_race);
    EXPECT_EQ(m->chapter, c.chapter);
    float z = 24, y = 0;
    for (std::size_t i = 0; i < c.picks.size(); ++i) {
      const bool drop = std::find(c.drops.begin(), c.drops.end(), int(i)) != c.drops.end();
      // A drop moves the dropping piece itself, not just those after it, and its 5 stands in for
      // the 0.01: stage 5 opens at z 29 and y -5, not -5.01.
      y += drop ? -5.0f : -0.01f;
      z += drop ? 5.0f : 0.0f;
      eng::object* o = m->ar_generated[i + 1].get();
      EXPECT_EQ(source_name(o), "seg_" + std::to_string(c.group) + "." + std::to_string(c.picks[i])) << i;
      EXPECT_NEAR(o->position().z, z, eps) << i;
      EXPECT_NEAR(o->position().y, y, eps) << i;
      // Comparing with 0 keeps this right for negative stages: -23 % 2 is -1 in C++, which counts
      // as odd and so as mirrored.
      EXPECT_EQ(o->local_scale().x, (s + int(i)) % 2 == 0 ? 1.0f : -1.0f) << i;
      z += 48;
    }
    // After the loop z is the goal piece's own place. Stage 1 has three segments, so 24 + 3 * 48 =
    // 168 and goalZ is 246.
    EXPECT_NEAR(m->goalZ, z + 48 + 30, eps);
  }
}

TEST_F(map_build, the_first_segments_of_stages_one_and_five) {
  use_test_segments();
  build(1);
  EXPECT_NEAR(m->ar_generated[1]->position().z, 24, eps);
  EXPECT_NEAR(m->ar_generated[1]->position().y, -0.01f, eps);
  EXPECT_EQ(m->ar_generated[1]->local_scale().x, -1);
  build(5);
  EXPECT_NEAR(m->ar_generated[1]->position().z, 29, eps);
  EXPECT_NEAR(m->ar_generated[1]->position().y, -5, eps);
}

TEST_F(map_build, two_resets_in_a_row_leave_one_build_and_keep_the_listed_children) {
  use_test_segments();
  m->owner()->add_child("stray");
  build(3);
  // No frame runs between the two resets, so the second has to clear a build that has not been
  // through a single frame.
  build(3);
  frames(1);
  EXPECT_EQ(rt.find("map/stray"), nullptr);
  EXPECT_TRUE(rt.find("map/keep"));
  // The map's children: the four kept ones and the six pieces of one build (start, four, goal).
  std::size_t kept = 0, built = 0;
  for (std::size_t i = 0; i < m->owner()->child_count(); ++i) {
    eng::object* c = m->owner()->child(i);
    bool listed = false;
    // A child counts as kept only if ar_noReset lists that very object; leftovers of the first
    // build would push built above 6.
    for (auto& r : m->ar_noReset) listed = listed || r.get() == c;
    (listed ? kept : built) += 1;
  }
  EXPECT_EQ(kept, 4u);
  EXPECT_EQ(built, 6u);
  for (auto& g : m->ar_generated) EXPECT_TRUE(g) << "the second build survives";
  EXPECT_EQ(child("map/box_deco").child_count(), 45u);  // 15 pieces and 30 decorations
  EXPECT_EQ(m->lastDecoN, 30);
}

TEST_F(map_build, teardown_returns_pooled_pieces_and_deletes_moved_obstacles) {
  use_test_segments();
  build(2);
  // An obstacle in box_target no longer hangs under its segment, so removing the segments alone
  // would not reach it.
  child("map/box_target").add_child("moved_obstacle");
  const eng::object* clear = m->clearMap.proto;
  EXPECT_EQ(eng::object_pool::get().lent_count(clear), 15u);
  build(2);
  frames(1);
  EXPECT_EQ(child("map/box_target").child_count(), 0u);
  EXPECT_EQ(eng::object_pool::get().lent_count(clear), 15u);
  // None free and 15 lent means the old pieces went back before new ones were taken; the other
  // order would leave 15 free.
  EXPECT_EQ(eng::object_pool::get().free_count(clear), 0u) << "the second build takes back the returned pieces";
}

TEST_F(map_build, a_missing_segment_is_logged_once_and_the_stage_builds_without_it) {
  use_test_segments();
  // Stage 20 picks indices 0 to 5 of group 1 and so loses two of six; stage 45 needs group 4 and
  // loses all its segments.
  m->ar_map[1].resize(4);  // group 1 loses segments 4 and 5
  m->ar_map.resize(3);     // groups 3 and 4 are gone
  logs().clear();
  build(20);
  EXPECT_EQ(m->ar_generated.size(), 4u + 2u);
  build(45);
  EXPECT_EQ(m->ar_generated.size(), 2u) << "start and goal only";
  int lines = 0;
  for (auto& l : logs()) lines += l.find("missing segments") != std::string::npos;
  EXPECT_EQ(lines, 2);
  EXPECT_TRUE(logged("map/1.4, map/1.5"));
  // Names come in the order the stage picks them, 0, 2, 1, not sorted.
  EXPECT_TRUE(logged("map/4.0, map/4.2, map/4.1"));
}

}  // namespace
