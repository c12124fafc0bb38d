// Bumps in a real course: the hero drives into still blocks through the physics world, and what the
// contact rows push it with is what it gets: a block sends it back, a red bump never throws it harder
// than a home run would, and a hero held against a piece with the drive on is freed.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/random.h"
#include "tests/hero/hero_fixture.h"

namespace {

class bumps : public hero_fixture {
 protected:
  void SetUp() override {
    floor_at({0, 0, 0});
    build({0, 0, 0});
    unlock();
    h->jumpTimer = 1;
  }
  // A still block of the course, one unit each way, resting on the floor with its centre at x, z.
  eng::object* block(const char* tag, float x, float z) {
    eng::object* o = rt.create(tag);
    o->set_tag(tag);
    o->set_layer(world_layers::blocks);
    o->set_local_position({x, 0.5f, z});
    o->add_component<eng::box_collider>();
    log = o->add_component<message_log>();
    return o;
  }
  // Drives straight on along +z at the top speed until the block says it was hit (at most 2 s).
  bool drive_into_it() {
    step(5);
    body->set_velocity({0, 0, hero::maxSpeed});
    for (int i = 0; i < 100 && log->got.empty(); ++i) step();
    return !log->got.empty();
  }
  message_log* log = nullptr;
};

TEST_F(bumps, a_head_on_block_bump_sends_the_hero_back) {
  eng::object* b = block("block", 0, 4);
  ASSERT_TRUE(drive_into_it());
  const float hit_z = hero_obj->position().z;
  // The push of the contact row acts in full: the hero moves away from the block at once.
  step(2);
  EXPECT_LT(body->velocity().z, -1.0f);
  step(5);
  EXPECT_LT(hero_obj->position().z, hit_z - 0.1f);
  EXPECT_LT(hero_obj->position().z, b->position().z - 1.15f);
}

TEST_F(bumps, a_red_bump_is_never_faster_than_a_home_run) {
  // A home run changes the velocity by (3000 across, 1000 up) × step ÷ mass; a plain bump by far less.
  const float home_run = glm::length(eng::vec2(3000, 1000)) * 0.02f / mass;
  int plain = 0;
  for (std::uint64_t seed = 1; seed <= 24; ++seed) {
    rt.random().reseed(seed);
    h->reset({0.15f * float(seed % 5) - 0.3f, 0, 0});
    unlock();
    eng::object* b = block("blockRed", 0, 4);
    snd->played.clear();
    ASSERT_TRUE(drive_into_it()) << seed;
    const bool home = played("homerun") > 0;
    float top = 0;
    for (int i = 0; i < 45; ++i) {
      step();
      top = std::max(top, glm::length(body->velocity()));
    }
    if (!home) {
      ++plain;
      // What the bump row gives on top of the drive: (450 across, 150 up) × step ÷ mass.
      const float bump = glm::length(eng::vec2(450, 150)) * 0.02f / mass;
      EXPECT_LT(top, hero::maxSpeed + bump + 1) << "seed " << seed;
    }
    EXPECT_LT(top, home_run + 1) << "seed " << seed;
    rt.destroy(b);
    step();
    g->set_st_play(en_play::play);
  }
  EXPECT_GT(plain, 15);
}

}  // namespace

namespace {

TEST_F(bumps, a_hero_held_against_a_piece_with_the_drive_on_is_lifted_clear_and_lands_upright) {
  // A piece with no contact row: nothing pushes the hero off it, the drive holds it there.
  eng::object* wall = rt.create("stone");
  wall->set_layer(world_layers::walls);
  wall->set_local_position({0, 1, 3});
  wall->add_component<eng::box_collider>()->set_size({4, 2, 1});
  step(5);
  body->set_velocity({0, 0, hero::maxSpeed});
  bool lifted = false;
  for (int i = 0; i < 120 && !lifted; ++i) {
    step();
    lifted = h->bl_moveLock;
  }
  ASSERT_TRUE(lifted) << "still held at z " << hero_obj->position().z;
  EXPECT_NEAR(hero_obj->position().y, 2, 0.1f);
  step(90);
  EXPECT_NEAR(hero_obj->position().y, 0, 0.01f);  // on the floor, not on the piece
  EXPECT_GT(glm::dot(hero_obj->up(), eng::vec3_up), 0.999f);
  EXPECT_LT(hero_obj->position().z, 3 - 0.5f - 0.65f - 0.5f);
  // The next press releases it, as after any lift; a hero that merely drives is never lifted.
  input.touch_down({10, 10});
  step(2);
  input.touch_up();
  EXPECT_FALSE(h->bl_moveLock);
}

TEST_F(bumps, a_hero_driving_or_stopping_briefly_is_not_lifted) {
  step(5);
  body->set_velocity({0, 0, hero::maxSpeed});
  step(60);
  // A short stop on the ground (a bump) adds nothing up.
  for (int k = 0; k < 5; ++k) {
    body->set_velocity(eng::vec3(0));
    step(12);
  }
  EXPECT_FALSE(h->bl_moveLock);
  EXPECT_EQ(h->pinTimer, 0);
}

}  // namespace
