// The pieces inside segments: floor cells and floor blocks dressing themselves, blocks bobbing and
// diving, their answers to the hero's messages, ball blocks, column markers, and the motion components.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/collider.h"
#include "engine/physics/raycast.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/world_bend.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_sequence.h"
#include "src/camera/follow.h"
#include "src/camera/followFixed.h"
#include "src/camera/p_worldBend.h"
#include "src/camera/rotate.h"
#include "src/camera/wall_rot.h"
#include "src/world/blockBall.h"
#include "src/world/map_cell.h"
#include "src/world/layers.h"
#include "world_fixture.h"

namespace {

// The tests clone a small template or put a component on a bare object, run frames, and read the
// result from positions, materials, bodies or tweens. Whatever a piece takes up when it starts,
// such as the stage, its place or a delay, has to be set before the first frame runs. Messages act
// at once, so their effects are looked up with no frame in between. frames() advances 1/60 s per
// frame, while the wall, pivot and follower tests pass their own step of 0.02 s.
constexpr float eps = 1e-3f;

class pieces : public world_fixture {
 protected:
  eng::object* clone(const char* path, eng::object* parent = nullptr) {
    const eng::object* proto = eng::load_template(path);
    EXPECT_TRUE(proto) << path;
    return rt.instantiate(*proto, parent);
  }
  // Effects of one template lent out by the pool, wherever they are.
  std::vector<eng::object*> effects(const char* path) {
    // The search covers the direct children of the scene root and compares template pointers, so
    // it relies on load_template giving the same object for the same path. Inactive objects are
    // passed over.
    std::vector<eng::object*> out;
    const eng::object* proto = eng::load_template(path);
    for (std::size_t i = 0; i < rt.scene_root().child_count(); ++i) {
      eng::object* o = rt.scene_root().child(i);
      if (o->source_template() == proto && o->active_self()) out.push_back(o);
    }
    return out;
  }
  void expect_at(const eng::object* o, eng::vec3 p) {
    // ASSERT_TRUE leaves only this helper when o is null; the calling test records the failure and
    // carries on.
    ASSERT_TRUE(o);
    EXPECT_NEAR(o->position().x, p.x, eps);
    EXPECT_NEAR(o->position().y, p.y, eps);
    EXPECT_NEAR(o->position().z, p.z, eps);
  }
};

TEST_F(pieces, a_floor_cell_adds_an_untouchable_cap_and_takes_the_chapter_look) {
  gm._currentStage = 3;  // chapter 2
  eng::object* cell = clone("pieces/cell");
  frames(2);
  eng::object* floor = cell->child(0);
  // The cap is added behind the children the cell already has, which makes it child 2. The count
  // is asserted first, so a cell without a cap ends the test before child(2) is used.
  ASSERT_EQ(cell->child_count(), 3u);
  eng::object* cap = cell->child(2);
  EXPECT_EQ(cell->get_component<map_cell>()->gbj_bottom.get(), floor);
  EXPECT_EQ(floor->get_component<eng::mesh_renderer>()->material.path, "mat/floor_2");
  EXPECT_EQ(cap->get_component<eng::mesh_renderer>()->material.path, "mat/top");
  // The cap is for show only: with a collider of its own it could catch the downward ray below in
  // place of the floor.
  EXPECT_EQ(cap->get_component<eng::collider>(), nullptr);
  EXPECT_TRUE(floor->get_component<eng::collider>());
  EXPECT_EQ(cap->local_scale(), eng::vec3(4, 0.1f, 6));
  EXPECT_EQ(cap->local_position(), eng::vec3(0, 0.1f, 0));
  // The ground rays find the floor piece, never the cap above it.
  auto hit = eng::physics::raycast({0.5f, 3, 0.5f}, {0, -1, 0}, 10, world_layers::ground_mask);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->hit_object(), floor);
  EXPECT_NEAR(hit->point.y, 0.1f, eps);
}

TEST_F(pieces, a_floor_block_keeps_its_cap_a_tenth_thick) {
  gm._currentStage = 5;  // chapter 4
  eng::object* b = clone("pieces/bb");
  frames(1);
  // The cap's own scale makes up for its parent's: 0.05 times the block's height scale of 2 gives
  // 0.1 in the world.
  EXPECT_NEAR(b->find("top")->local_scale().y, 0.05f, 1e-6f);
  EXPECT_NEAR(b->find("top")->lossy_scale().y, 0.1f, 1e-6f);
  EXPECT_EQ(b->get_component<eng::mesh_renderer>()->material.path, "mat/floor_4");
}

TEST_F(pieces, bobbing_blocks_move_between_their_start_and_085_below) {
  std::vector<eng::object*> bobs;
  // Each copy starts at height 0 or 0.5. Sixteen of them are made so that both heights can be
  // required to turn up, which a fixed start would fail.
  for (int i = 0; i < 16; ++i) bobs.push_back(clone("pieces/blocks")->find("bob"));
  frames(1);
  std::vector<float> base, lo, hi;
  int raised = 0;
  for (eng::object* b : bobs) {
    const float y = b->local_position().y;
    EXPECT_TRUE(std::abs(y) < eps || std::abs(y - 0.5f) < eps) << y;
    // The comparison adds 1 for a block that starts at 0.5; 0.25 is halfway between the two
    // possible heights.
    raised += y > 0.25f;
    base.push_back(y);
    lo.push_back(y);
    hi.push_back(y);
    EXPECT_EQ(b->local_position().x, 1);
    EXPECT_EQ(b->local_position().z, 2);
  }
  EXPECT_GT(raised, 0);
  EXPECT_LT(raised, 16);
  // Four seconds of frames give each block time to reach the bottom of its swing, and lo and hi
  // keep the extremes seen on the way.
  for (int f = 0; f < 4 * 60; ++f) {
    frames(1);
    for (std::size_t i = 0; i < bobs.size(); ++i) {
      lo[i] = std::min(lo[i], bobs[i]->local_position().y);
      hi[i] = std::max(hi[i], bobs[i]->local_position().y);
    }
  }
  for (std::size_t i = 0; i < bobs.size(); ++i) {
    // The start is the top of the swing: a block from 0.5 moves between 0.5 and -0.35, never
    // higher. The bottom is checked with 0.05 to spare, since a frame need not fall exactly on the
    // turning point.
    EXPECT_NEAR(hi[i], base[i], eps);
    EXPECT_GE(lo[i], base[i] - 0.85f - eps);
    EXPECT_LT(lo[i], base[i] - 0.8f) << "reaches the bottom of its swing";
  }
}

TEST_F(pieces, the_mole_animation_wins_and_a_block_with_neither_stays_still) {
  eng::object* set = clone("pieces/blocks");
  eng::object* mole = set->find("mole_and_bob");
  eng::object* still = set->find("still");
  frames(1);
  EXPECT_NEAR(mole->local_position().y, 0.5f, eps);
  // Both start outside the range of the motion, so the first frame already replaces them.
  float lo = 1, hi = -5;
  for (int f = 0; f < 4 * 60; ++f) {
    frames(1);
    lo = std::min(lo, mole->local_position().y);
    hi = std::max(hi, mole->local_position().y);
    EXPECT_EQ(still->local_position(), eng::vec3(1, 0, 2));
  }
  // A bob from 0.5 would get no lower than 0.5 - 0.85 = -0.35, so a depth below -1.4 can only come
  // from the mole.
  EXPECT_LT(lo, -1.4f) << "dives below the floor";
  EXPECT_GT(hi, 0.45f);
  EXPECT_EQ(eng::tween_count(still), 0);
  EXPECT_EQ(eng::tween_count(mole), 1) << "one tween: the mole's, not the bob's";
}

TEST_F(pieces, blocks_answer_hit_hitPos_and_remove_with_their_effects) {
  hero_obj->set_position({0, 3, 0});
  eng::object* set = clone("pieces/blocks");
  frames(1);
  set->find("quiet")->send_message("hit");
  // The same block does make a wave on hitPos below, so the switch silences hit alone.
  EXPECT_TRUE(effects("ef/wave").empty()) << "use_ef_hit off: no wave";

  set->find("still")->send_message("hit");
  ASSERT_EQ(effects("ef/wave").size(), 1u);
  // The wave takes x and z from the block but its height from the hero: 3 + 0.2. The destroy
  // effect further down uses 3 + 0.1.
  expect_at(effects("ef/wave")[0], {1, 3.2f, 2});

  set->find("quiet")->send_message("hitPos", eng::vec3(4, 5, 6));
  // Two, because no frame has run since the first wave, which is therefore still lent out.
  ASSERT_EQ(effects("ef/wave").size(), 2u);

  eng::object* still = set->find("still");
  still->send_message("remove");
  ASSERT_EQ(effects("ef/destroy").size(), 1u);
  expect_at(effects("ef/destroy")[0], {1, 3.1f, 2});
  EXPECT_FALSE(still->active_self());
  // 70 frames are about 1.17 s.
  frames(70);
  EXPECT_TRUE(effects("ef/wave").empty()) << "effects go back to the pool after their lifetime";
}

TEST_F(pieces, a_ball_waits_frozen_then_rolls_hops_and_returns) {
  hero_obj->set_position({0, 7, 0});
  eng::object* rig = clone("pieces/ball");
  eng::object* ball = rig->find("ball");
  auto* bb = ball->get_component<blockBall>();
  auto* body = ball->get_component<eng::rigid_body>();
  frames(1);
  EXPECT_TRUE(body->is_kinematic());
  EXPECT_FALSE(bb->bl_active);
  EXPECT_EQ(bb->spos, eng::vec3(0, 3, 0));
  // With the first frame this makes about 0.42 s, still short of the 0.5 s delay.
  seconds(0.4);
  EXPECT_NEAR(ball->position().y, 3, eps) << "frozen during its delay";

  // Released at 0.5 s: it falls, and every contact sends it up at jumpPow.
  float top_speed_up = 0;
  // -1 means not yet. If the ball never came back, returned_at would stay -1 and the check for 3 s
  // after the loop would fail.
  double released_at = -1;
  double returned_at = -1;
  // Five seconds leave room for the 0.5 s delay and the 3 s until the return; the loop ends early
  // once the return is seen.
  for (int f = 0; f < 5 * 60 && returned_at < 0; ++f) {
    const float timer_before = bb->resetTimer;
    frames(1);
    if (bb->bl_active && released_at < 0) released_at = rt.time().time;
    if (bb->bl_active) top_speed_up = std::max(top_speed_up, body->velocity().y);
    // The return shows as resetTimer falling from above 0 to exactly 0 within one frame, so its
    // value has to be taken before the frame runs.
    if (bb->bl_active && timer_before > 0 && bb->resetTimer == 0) {
      returned_at = rt.time().time;
      EXPECT_NEAR(ball->local_position().x, 0, eps);
      EXPECT_NEAR(ball->local_position().y, 3, eps);
      EXPECT_NEAR(ball->local_position().z, 0, eps);
      EXPECT_NEAR(body->velocity().z, 2, 0.05f);
      // Together these two pin the return to the frame in which the timer passes 3: it was at most
      // 3 before, and one more delta takes it beyond.
      EXPECT_GT(timer_before + rt.time().delta, 3.0f);
      EXPECT_LE(timer_before, 3.0f);
    }
  }
  EXPECT_FALSE(body->is_kinematic());
  EXPECT_NEAR(released_at, 0.5, 0.05);
  EXPECT_GT(top_speed_up, 3.5f);
  // Speeds are read after the frame, when gravity may already have taken a little off the jump, so
  // the highest seen may lie between 3.5 and 4.
  EXPECT_LE(top_speed_up, 4.0f + eps);
  EXPECT_NEAR(returned_at - released_at, 3, 0.05);

  ball->send_message("hit");
  ASSERT_EQ(effects("ef/wave").size(), 1u);
  EXPECT_NEAR(effects("ef/wave")[0]->position().y, 7.1f, eps) << "0.1 above the hero, with no switch";
}

TEST_F(pieces, a_ball_without_a_delay_is_released_at_once_and_without_reset_never_returns) {
  eng::object* rig = clone("pieces/ball");
  auto* bb = rig->find("ball")->get_component<blockBall>();
  // Both values are changed before the first frame, so the ball starts with them and not with
  // those of the template.
  bb->delayTime = 0;
  bb->resetTime = -1;
  frames(1);
  EXPECT_TRUE(bb->bl_active);
  EXPECT_FALSE(bb->rigid->is_kinematic());
  seconds(5);
  EXPECT_EQ(bb->resetTimer, 0);
  // A return after 3 s would put the ball back at z 0 with 2 units per second, hence near z 4 by
  // now; more than 5 shows that it kept rolling.
  EXPECT_GT(rig->find("ball")->position().z, 5) << "still rolling away";
}

TEST_F(pieces, a_column_lands_on_its_marker_after_mirroring) {
  gm._currentStage = 3;  // chapter 2
  eng::object* seg = clone("pieces/column_seg", m->owner());
  // Place and mirroring are set before the first frame, in which the column is put down; it would
  // otherwise land where the segment stood unmirrored.
  seg->set_position({0, -0.01f, 24});
  seg->set_local_scale({-1, 1, 1});
  frames(1);
  eng::object& box = child("map/box_column");
  ASSERT_EQ(box.child_count(), 1u);
  eng::object* col = box.child(0);
  EXPECT_EQ(source_name(col), "column_2");
  // The marker sits at x 3 and z 5 in the segment: mirrored x becomes -3, and z is 24 + 5 = 29.
  // The column stands 0.5 below the marker, at y 0.09, in the map's box and not in the segment.
  expect_at(col, {-3, 0.6f - 0.01f - 0.5f, 29});
  const eng::vec3 mk = seg->find("marker")->rotation() * eng::vec3_forward;
  const eng::vec3 ck = col->rotation() * eng::vec3_forward;
  // A dot product of 1 between two unit vectors means they point the same way.
  EXPECT_NEAR(glm::dot(mk, ck), 1, eps) << "the marker's rotation";
}

// rate is 1.2 times yspeed at a step of 0.02 s, with the sign turned by a negative x scale: -2 on
// a mirrored wall gives -2 * 1.2 * -1 = 2.4.
struct wall_case {
  float yspeed;
  float scale_x;
  float rate;  // radians per second about world y
};

TEST_F(pieces, turning_walls_spin_with_the_step_and_against_a_mirror) {
  const wall_case cases[] = {{1, 1, 1.2f}, {10, 1, 12}, {1, -1, -1.2f}, {-2, -1, 2.4f}};
  for (const wall_case& c : cases) {
    eng::object* w = clone("pieces/wall");
    w->set_local_scale({c.scale_x, 1, 1});
    w->get_component<wall_rot>()->yspeed = c.yspeed;
    rt.frame(0.02f);
    rt.frame(0.02f);
    EXPECT_NEAR(w->get_component<eng::rigid_body>()->angular_velocity().y, c.rate, 1e-4f) << c.yspeed << " " << c.scale_x;
    rt.destroy(w);
  }
}

TEST_F(pieces, the_bend_pivot_follows_the_hero_only_on_the_course_and_in_play) {
  eng::object* pivot = rt.create("pivot");
  pivot->add_component<p_worldBend>()->target = hero_obj;
  struct row {
    float x;
    en_play play;
    bool follows;
  };
  // The limit is open: 13.9 on either side still follows and 14 does not. The last row is well
  // within it, so only the play state holds the pivot back.
  const row rows[] = {{13.9f, en_play::play, true}, {14, en_play::play, false}, {-13.9f, en_play::play, true},
                      {2, en_play::over, false}};
  for (const row& r : rows) {
    // Rows build on each other: a row that does not follow must leave the pivot where the row
    // before put it, so the second still expects x 13.9.
    const eng::vec3 before = pivot->position();
    gm._st_play = r.play;
    hero_obj->set_position({r.x, 1, 5});
    rt.frame(0.02f);
    const eng::vec3 expected = r.follows ? hero_obj->position() : before;
    EXPECT_EQ(pivot->position(), expected) << r.x;
    EXPECT_EQ(eng::world_bend::get().pivot, expected) << r.x;
  }
}

TEST_F(pieces, rotate_turns_a_hundred_degrees_a_second_per_unit) {
  eng::object* o = rt.create("spinner");
  o->add_component<rotate>()->rot = {0, 1, 0};
  frames(30);
  // 30 frames are half a second, so 100 * 1 * 0.5 = 50 degrees. Speed 2 then adds another 50 in a
  // quarter of a second.
  EXPECT_NEAR(o->local_euler().y, 50, 0.01f);
  o->get_component<rotate>()->speed = 2;
  frames(15);
  EXPECT_NEAR(o->local_euler().y, 100, 0.01f);
}

TEST_F(pieces, followers_keep_to_their_target) {
  eng::object* a = rt.create("a");
  eng::object* b = rt.create("b");
  a->add_component<follow>()->target = hero_obj;
  b->add_component<followFixed>()->target = hero_obj;
  hero_obj->set_position({3, 4, 5});
  // The target moves after both followers are attached, and one frame must bring both exactly onto
  // it.
  rt.frame(0.02f);
  EXPECT_EQ(a->position(), eng::vec3(3, 4, 5));
  EXPECT_EQ(b->position(), eng::vec3(3, 4, 5));
}

TEST_F(pieces, a_delayed_obstacle_leaves_its_segment_and_starts_a_tenth_later) {
  eng::object* seg = clone("pieces/mover", m->owner());
  seg->set_position({0, 0, 10});
  eng::object* mover = seg->find("mover");
  auto* seq = mover->find("piece")->get_component<eng::tween_sequence>();
  frames(1);
  EXPECT_EQ(mover->parent(), &child("map/box_target"));
  // Changing parents keeps the world place: the mover stood at z 3 in a segment at z 10, so it
  // stays at 13.
  expect_at(mover, {2, 1, 13});
  frames(4);  // 0.083 s after the first frame
  EXPECT_FALSE(seq->playing());
  frames(3);
  // Eight frames have now run, 0.133 s, which is past the tenth of a second; after five it was
  // still waiting.
  EXPECT_TRUE(seq->playing());
  frames(60);
  EXPECT_NEAR(mover->find("piece")->local_position().x, 4, eps);
  m->reset();
  frames(1);
  EXPECT_EQ(child("map/box_target").child_count(), 0u) << "removed with the next rebuild";
}

}  // namespace
