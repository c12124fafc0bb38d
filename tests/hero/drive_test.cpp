// The hero's physics and frame steps: ground check, steering input, steering, drive, pads, timers,
// the stuck lift, the fall, and the clear drive.
#include <gtest/gtest.h>

#include <cmath>

#include "src/game/tut_manager.h"
#include "src/world/map.h"
#include "tests/hero/hero_fixture.h"

namespace {

using drive = hero_fixture;

// Degrees the hero's forward axis has turned to the right of +z, in (-180, 180].
float heading(const eng::object* o) {
  const eng::vec3 f = o->forward();
  return std::atan2(f.x, f.z) * 57.29578f;
}

TEST_F(drive, the_long_ray_gates_the_ground_check) {
  eng::object* f = floor_at({0, 0, 0});
  build();
  step(3);
  EXPECT_TRUE(h->bl_grounded);
  EXPECT_EQ(h->saveTrans.get(), f);

  // The short rays still find the floor, the long one does not: not grounded, no drive, no revive
  // point, no game-over height.
  h->ar_groundCheck[2]->set_local_position({0, 1, 0});
  h->saveTrans.reset();
  h->gameOverY = -7;
  unlock();
  step(4);
  EXPECT_FALSE(h->bl_grounded);
  EXPECT_FALSE(h->saveTrans);
  EXPECT_FLOAT_EQ(h->gameOverY, -7);
  EXPECT_NEAR(std::hypot(body->velocity().x, body->velocity().z), 0, 1e-4);

  // The long ray alone finds the floor but does not make the hero grounded.
  h->ar_groundCheck[2]->set_local_position({0, 0.1f, 0});
  for (int i : {0, 1}) h->ar_groundCheck[std::size_t(i)]->set_local_position({0, 1, 0});
  h->bl_moveLock = true;
  step(1);
  EXPECT_FALSE(h->bl_grounded);
  EXPECT_EQ(h->saveTrans.get(), f);
}

TEST_F(drive, a_touch_over_the_ui_neither_steers_nor_releases_the_mouse_always_does) {
  floor_at({0, 0, 0});
  build();
  ui_pointerState::set_hit_test([](int, eng::vec2) { return true; });
  input.touch_down({360, 640});
  step(3);
  EXPECT_TRUE(h->bl_moveLock);
  EXPECT_FALSE(h->keyDown);
  EXPECT_FALSE(h->bl_turning);
  input.touch_up();
  step(1);

  input.mouse_down({360, 640});
  step(3);
  EXPECT_FALSE(h->bl_moveLock);
  EXPECT_TRUE(h->keyDown);
  EXPECT_TRUE(h->bl_turning);
}

TEST_F(drive, during_the_tutorial_the_hero_steers_by_its_own_key_down) {
  floor_at({0, 0, 0});
  build();
  auto* tut = g->owner()->add_component<tut_manager>();
  tut->nowTut = true;
  input.touch_down({360, 640});
  step(2);
  EXPECT_FALSE(h->keyDown);
  EXPECT_FALSE(h->bl_turning);

  h->keyDown = true;
  input.touch_up();
  step(1);
  EXPECT_TRUE(h->bl_turning);
  EXPECT_TRUE(h->keyDown);

  tut->nowTut = false;  // the pointer (now up) is read again and written to keyDown
  step(1);
  EXPECT_FALSE(h->keyDown);
  EXPECT_FALSE(h->bl_turning);
}

TEST_F(drive, the_end_of_the_first_press_starts_the_clock_and_the_turn_is_eight_degrees_a_step) {
  floor_at({0, 0, 0});
  build();
  input.touch_down({360, 640});
  step(1);  // the press is seen while the hero is still locked; the frame step then releases it
  EXPECT_TRUE(h->bl_turning);
  EXPECT_FALSE(h->bl_moveLock);
  EXPECT_NEAR(heading(hero_obj), 0, 0.01);
  step(5);
  EXPECT_FALSE(g->bl_timeRaceCheck);
  EXPECT_NEAR(heading(hero_obj), 40, 0.5);  // a right turn: forward swings toward +x
  input.touch_up();
  step(1);
  EXPECT_TRUE(g->bl_timeRaceCheck);
  EXPECT_FALSE(h->bl_turning);
  EXPECT_NEAR(glm::length(h->dir_force - hero_obj->forward()), 0, 1e-2);
}

TEST_F(drive, the_speed_cap_holds_only_a_half_second_after_a_jump) {
  floor_at({0, 0, 0});
  build();
  unlock();
  step(2);
  struct row {
    eng::vec3 v;
    float jump;
    float speed;  // right after the hero's step
  };
  for (row r : {row{{0, 0, 9}, 0.4f, 9}, row{{0, 0, 9}, 0.6f, 8}, row{{0, 3, 8}, 0.6f, 8}, row{{0, 0, 7}, 1, 7}}) {
    body->set_velocity(r.v);
    h->jumpTimer = r.jump;
    step(1);
    EXPECT_NEAR(glm::length(probe->v), r.speed, 1e-4) << r.jump;
    EXPECT_NEAR(glm::dot(glm::normalize(probe->v), glm::normalize(r.v)), 1, 1e-5);
  }
}

TEST_F(drive, a_second_boost_pad_refills_without_a_second_sound) {
  floor_at({0, 0, 0}, "seg_1", "boost");
  build();
  unlock();
  step(1);
  EXPECT_TRUE(h->bl_boost);
  EXPECT_EQ(played("boost"), 1);
  h->set_boostTimer(1);
  step(5);
  EXPECT_EQ(played("boost"), 1);
  EXPECT_NEAR(h->boostTimer(), h->boostTime - 0.02f, 1e-5);  // refilled, then one frame on the ground
  h->set_boostTimer(99);
  EXPECT_FLOAT_EQ(h->boostTimer(), h->boostTime);
}

TEST_F(drive, boost_time_holds_in_the_air_and_an_empty_boost_ends_there_too) {
  build({0, 5, 0});
  hang();
  h->boostOn();
  step(30);
  EXPECT_FLOAT_EQ(h->boostTimer(), h->boostTime);
  h->_boostTimer = 0;
  step(1);
  EXPECT_FALSE(h->bl_boost);

  floor_at({0, 0, 0});
  body->set_use_gravity(true);
  body->set_position({0, 0, 0});
  h->boostOn();
  step(10);
  EXPECT_NEAR(h->boostTimer(), h->boostTime - 0.2f, 1e-4);
}

TEST_F(drive, jump_pads_throw_the_hero_once_a_second) {
  floor_at({0, 0, 0}, "seg_1", "jump");
  build();
  unlock();
  h->jumpTimer = 1;
  auto back_on_the_pad = [&] {
    body->set_position({0, 0, 0});
    body->set_rotation(eng::quat_identity);
    body->set_velocity(eng::vec3(0));
    body->set_angular_velocity(eng::vec3(0));
  };
  step(1);
  EXPECT_EQ(played("jump"), 1);
  // 600 up over one step of 0.02 s, less a step of gravity, on a body of mass 2
  EXPECT_NEAR(body->velocity().y, 600 * 0.02f / mass - 9.81f * 0.02f, 0.05f);
  EXPECT_LT(body->angular_velocity().x, 0);  // the nose pitches up
  step(24);
  back_on_the_pad();
  step(1);  // 0.5 s after the first jump: nothing
  EXPECT_EQ(played("jump"), 1);
  EXPECT_LT(body->velocity().y, 0.5f);
  for (int i = 0; i < 30 && h->jumpTimer < 1; ++i) step(1);
  EXPECT_NEAR(h->jumpTimer, 1, 0);
  back_on_the_pad();
  step(1);
  EXPECT_EQ(played("jump"), 2);
}

TEST_F(drive, hanging_still_in_the_air_lifts_the_hero_two_units_and_short_stops_add_up) {
  build({0, 5, 0});
  hang();
  unlock();
  step(3);
  body->set_velocity({0, 0, 1});  // moving again does not clear the time still
  step(10);
  body->set_velocity(eng::vec3(0));
  const eng::vec3 at = hero_obj->position();
  step(2);
  EXPECT_FALSE(h->bl_moveLock);
  step(1);
  EXPECT_TRUE(h->bl_moveLock);
  EXPECT_NEAR(glm::length(hero_obj->position() - (at + eng::vec3(0, 2, 0))), 0, 1e-4);
  EXPECT_TRUE(body->use_gravity());
  EXPECT_FLOAT_EQ(h->noMoveTimer, 0);
}

TEST_F(drive, the_game_over_height_trails_ten_below_the_last_first_child_floor) {
  floor_at({0, 0, 0});
  floor_at({0, 0, 40}, "seg_1", "bottom", -3);  // second child: not counted
  floor_at({0, 0, 80}, "seg_2", "bottom", -20);
  build();
  EXPECT_FLOAT_EQ(h->gameOverY, -7);
  step(2);
  const float first = h->gameOverY;
  EXPECT_NEAR(first, -10, 0.05);
  body->set_position({0, -3, 40});
  step(2);
  EXPECT_FLOAT_EQ(h->gameOverY, first);
  body->set_position({0, -20, 80});
  step(2);
  EXPECT_NEAR(h->gameOverY, -30, 0.05);

  body->set_position({0, -31, 200});
  step(3);
  EXPECT_EQ(g->st_play(), en_play::over);
  step(30);
  EXPECT_EQ(played("over2"), 1);
}

TEST_F(drive, the_clear_drive_holds_the_level_faces_forward_and_stops_at_480) {
  map* m = rt.create("map")->add_component<map>();
  floor_at({0, 0, 0});
  build();
  m->ty = -3;
  eng::object* glow = rt.create("ef_clear");
  glow->set_active(false);
  h->ef_clear = glow;
  body->set_rotation(eng::euler_to_quat({0, 70, 10}));
  h->clear();
  EXPECT_TRUE(h->bl_clear);
  EXPECT_TRUE(glow->active_self());
  EXPECT_FALSE(body->use_gravity());
  EXPECT_EQ(body->velocity(), eng::vec3(0, 0, 8));
  step(1);
  EXPECT_GE(h->clear_tx_timer, 1 - 0.02f);  // the first step draws a new target at once
  EXPECT_LE(std::fabs(h->clear_tx), 2);
  body->set_velocity({0, 0, 1000});
  step(1);
  EXPECT_EQ(probe->v, eng::vec3(0, 0, 480));
  step(200);
  EXPECT_FLOAT_EQ(hero_obj->position().y, -3);
  EXPECT_NEAR(glm::length(hero_obj->forward() - eng::vec3(0, 0, 1)), 0, 1e-5);
  EXPECT_LE(body->velocity().z, 480 + 400 * 0.02f / mass);
  EXPECT_LE(std::fabs(hero_obj->position().x), 2.01f);
}

}  // namespace
