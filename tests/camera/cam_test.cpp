// The game camera rig (follow, the three framings, reset) and the camera shake.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "src/camera/cam.h"
#include "src/camera/cam_game.h"
#include "src/camera/rotate.h"
#include "tests/support/runtime_fixture.h"

namespace {

// Distance between two rotations as unit quaternions (q and -q are the same rotation).
float quat_distance(eng::quat a, eng::quat b) {
  const eng::quat d = a - b, s = a + b;
  return std::min(std::sqrt(glm::dot(d, d)), std::sqrt(glm::dot(s, s)));
}

class rig : public runtime_fixture {
 protected:
  // A target and a rig placed as in the game scene: root behind and above, pivot looking down,
  // distance object below it, the camera below that.
  void SetUp() override {
    target = rt.create("hero");
    target->set_local_position({1, 2, 3});
    root = rt.create("cam_root");
    root->set_local_position({1, 9, -5});
    root->set_local_euler({0, 10, 0});
    dir = root->add_child("dir");
    dir->set_local_euler({25, 0, 0});
    dist = dir->add_child("dist");
    dist->set_local_position({0, 0.5f, -12});
    camera_obj = dist->add_child("cam");
    camera_obj->set_local_position({0.5f, 0, 0});
    r = root->add_component<cam_game>();
    r->target = target;
    r->tr_dir = dir;
    r->tr_dist = dist;
    c = camera_obj->add_component<cam>();
    frames(1);
  }

  eng::object *target = nullptr, *root = nullptr, *dir = nullptr, *dist = nullptr, *camera_obj = nullptr;
  cam_game* r = nullptr;
  cam* c = nullptr;
};

TEST_F(rig, the_root_keeps_its_world_offset_in_every_state) {
  EXPECT_EQ(r->rpos, eng::vec3(0, 7, -8));
  for (en_state s : {en_state::basic, en_state::gameOver, en_state::clear}) {
    r->set_st_state(s);
    target->set_local_position(target->local_position() + eng::vec3(0.5f, -1, 40));
    frames(1);
    EXPECT_NEAR(glm::length(root->position() - (target->position() + r->rpos)), 0, 1e-4) << eng::enum_name(s);
  }
}

TEST_F(rig, game_over_turns_the_root_about_its_own_axes_and_leaves_the_framing) {
  const eng::quat start = root->rotation();
  r->set_st_state(en_state::gameOver);
  frames(60);
  // One second of (-30, 30, 0) degrees per second, applied about the root's own axes each frame.
  eng::quat expected = start;
  for (int i = 0; i < 60; ++i) expected = expected * eng::euler_to_quat({-30.0f / 60, 30.0f / 60, 0});
  EXPECT_LT(quat_distance(root->rotation(), expected), 1e-4f);
  EXPECT_NEAR(dir->local_euler().x, 25, 1e-3);
  EXPECT_NEAR(dist->local_position().z, -12, 1e-5);
}

TEST_F(rig, the_clear_shot_tilts_spins_and_breathes_and_is_not_restarted) {
  r->set_st_state(en_state::clear);
  EXPECT_NEAR(glm::length(dir->euler() - eng::vec3(40, 0, 0)), 0, 1e-3);
  EXPECT_EQ(dist->local_position(), eng::vec3(0, 0.5f, -6));
  const float yaw = root->euler().y;
  seconds(3.5);
  const float z = dist->local_position().z;
  EXPECT_LT(z, -12);
  EXPECT_GT(z, -25);
  r->set_st_state(en_state::clear);  // the same state again: the breathing carries on
  frames(1);
  EXPECT_LT(dist->local_position().z, z);
  EXPECT_EQ(eng::tween_count(dist), 1);
  EXPECT_NEAR(std::fmod(root->euler().y - yaw + 360, 360), 30 * (3.5f + 1 / 60.0f), 0.5f);
  seconds(3.5);
  EXPECT_NEAR(dist->local_position().z, -25, 0.05f);
  seconds(7);
  EXPECT_NEAR(dist->local_position().z, -6, 0.05f);

  // A late game over stops the breathing where it is and keeps the pivot's tilt.
  seconds(2);
  r->set_st_state(en_state::gameOver);
  const float held = dist->local_position().z;
  const eng::quat tilt = dir->local_rotation();
  seconds(1);
  EXPECT_EQ(dist->local_position().z, held);
  EXPECT_EQ(dir->local_rotation(), tilt);
}

TEST_F(rig, reset_restores_the_basic_framing_and_the_start_orientation) {
  const eng::vec3 srot = r->srot;
  r->set_st_state(en_state::clear);
  seconds(2);
  r->reset();
  EXPECT_EQ(r->st_state(), en_state::basic);
  EXPECT_EQ(dist->local_position(), eng::vec3(0, 0.5f, -12));
  EXPECT_NEAR(dir->local_euler().x, 25, 1e-3);
  EXPECT_NEAR(glm::length(root->euler() - srot), 0, 1e-3);
  EXPECT_EQ(eng::tween_count(dist), 0);

  // Already basic: the orientation is restored, the pivot and distance are left as they are.
  dir->set_local_euler({5, 0, 0});
  root->set_local_euler({0, 200, 0});
  r->reset();
  EXPECT_NEAR(dir->local_euler().x, 5, 1e-3);
  EXPECT_NEAR(glm::length(root->euler() - srot), 0, 1e-3);
}

TEST_F(rig, a_shake_moves_the_camera_in_its_parents_x_y_plane_and_overlaps_come_to_rest) {
  const eng::vec3 rest = camera_obj->local_position();
  EXPECT_EQ(c->spos, rest);
  float largest = 0;
  for (int i = 0; i < 200; ++i) {
    camera_obj->set_local_position(rest);
    c->shake(2);
    const eng::vec3 d = camera_obj->local_position() - rest;
    EXPECT_EQ(d.z, 0);
    largest = std::max(largest, std::hypot(d.x, d.y));
  }
  EXPECT_LE(largest, 2.0f + 1e-5f);
  EXPECT_GT(largest, 1.5f);
  eng::stop_tweens(camera_obj);

  c->shake(1.5f);
  frames(5);
  c->shake(2);
  frames(3);
  c->shake(0.1f);
  seconds(0.5);
  EXPECT_EQ(camera_obj->local_position(), rest);
  EXPECT_EQ(eng::tween_count(camera_obj), 0);
}

// A spinner turns by rot x 100 x speed degrees a second about its own axes, and a changed rate or
// axis holds from the next frame on (the turn of a frame is kept between frames).
using spinner = runtime_fixture;

TEST_F(spinner, follows_changes_of_rate_and_axis) {
  eng::object* o = rt.create("spinner");
  auto* r = o->add_component<rotate>();
  r->rot = {0, 0.3f, 0};  // 30 degrees a second about y
  frames(60);             // one second of 1/60 s frames
  EXPECT_LT(quat_distance(o->local_rotation(), eng::euler_to_quat({0, 30, 0})), 1e-4f);
  r->speed = 2;
  frames(60);
  EXPECT_LT(quat_distance(o->local_rotation(), eng::euler_to_quat({0, 90, 0})), 1e-4f);
  r->rot = {0.45f, 0, 0};
  frames(60);
  EXPECT_LT(quat_distance(o->local_rotation(), eng::euler_to_quat({0, 90, 0}) * eng::euler_to_quat({90, 0, 0})), 1e-4f);
}

}  // namespace
