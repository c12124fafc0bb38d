// The contact table, the trigger entries and the outcomes: each row with its condition, sound,
// forces, message, vibration and side effects; the home run; the revive and the revive point.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/assets/object_pool.h"
#include "engine/core/random.h"
#include "tests/hero/hero_fixture.h"

namespace {

class contacts : public hero_fixture {
 protected:
  // The hero floats still at (0, 5, 0) with gravity off, locked, so that only the contact pushes it.
  void SetUp() override {
    build({0, 5, 0});
    hang();
  }
  // A course piece with a message log at a world position.
  eng::object* piece(const char* tag, eng::vec3 at) {
    eng::object* o = rt.create(tag);
    o->set_tag(tag);
    o->set_local_position(at);
    log = o->add_component<message_log>();
    return o;
  }
  eng::collision touch(eng::object* other, bool with_point = true, eng::vec3 point = {0.2f, 4.9f, 0.4f}) {
    eng::collision c;
    c.other = other;
    if (with_point) c.contacts.push_back({point, {0, 1, 0}, 0});
    return c;
  }
  // The velocity change of one step after a contact: force × step ÷ mass.
  eng::vec3 dv_of(eng::vec3 force) const { return force * 0.02f / mass; }
  // A seed whose first uniform draw in [0, 1] is below (home run) or above 0.1.
  static std::uint64_t seed_for(bool home_run) {
    for (std::uint64_t s = 1;; ++s) {
      eng::random_source r(s);
      if ((r.range(0, 1) < 0.1f) == home_run) return s;
    }
  }

  message_log* log = nullptr;
};

TEST_F(contacts, a_landing_needs_more_than_0_4_s_of_air_time) {
  eng::object* floor = piece("bottom", {3, -1, 7});
  auto proto = std::make_unique<eng::object>("landing_fx");
  proto->set_local_euler({90, 0, 0});
  h->ef_hitBottom = eng::template_ref{"ef/landing", proto.get()};

  h->stompTimer = 0.3f;
  h->on_collision(touch(floor));
  EXPECT_EQ(played("hit3"), 0);
  EXPECT_FLOAT_EQ(h->stompTimer, 0.3f);
  EXPECT_TRUE(util::played().empty());

  h->stompTimer = 0.5f;
  h->on_collision(touch(floor));
  EXPECT_EQ(played("hit3"), 1);
  EXPECT_FLOAT_EQ(h->stompTimer, 0);
  EXPECT_EQ(vibrated(haptic::medium_impact), 1);
  eng::object* fx = rt.find("landing_fx");
  ASSERT_NE(fx, nullptr);
  EXPECT_NEAR(glm::length(fx->position() - eng::vec3(0.2f, -0.8f, 0.4f)), 0, 1e-5);  // floor y + 0.2
  EXPECT_NEAR(fx->euler().x, 90, 1e-3);

  // No contact point: the sound, the reset and the vibration, but no effect.
  h->stompTimer = 0.5f;
  h->on_collision(touch(floor, false));
  EXPECT_EQ(played("hit3"), 2);
  EXPECT_FLOAT_EQ(h->stompTimer, 0);
  EXPECT_EQ(eng::object_pool::get().lent_count(proto.get()), 1u);
}

TEST_F(contacts, a_block_pushes_by_the_unnormalised_distance) {
  eng::object* b = piece("block", {1, 5, 2});
  h->on_collision(touch(b));
  step(1);
  EXPECT_EQ(played("hit1"), 1);
  EXPECT_EQ(log->got, std::vector<std::string>{"hit"});
  EXPECT_EQ(vibrated(haptic::light_impact), 1);
  EXPECT_NEAR(glm::length(body->velocity() - dv_of(eng::vec3(-1, 0.1f, -2) * 250.0f)), 0, 1e-3);

  // While boosting a solid block (made after the boost began) does nothing at all.
  h->boostOn();
  h->on_collision(touch(b));
  EXPECT_EQ(played("hit1"), 1);
  EXPECT_EQ(log->got.size(), 1u);
}

TEST_F(contacts, a_red_block_bumps_nine_times_in_ten) {
  eng::object* b = piece("blockRed", {3, 5, 4});
  rt.random().reseed(seed_for(false));
  hero_obj->set_euler({0, 90, 0});
  h->dir_force = {0, 0, 1};
  h->on_collision(touch(b));
  step(1);
  EXPECT_EQ(played("hit2"), 1);
  EXPECT_EQ(played("homerun"), 0);
  EXPECT_EQ(log->got, std::vector<std::string>{"hit"});
  EXPECT_EQ(vibrated(haptic::light_impact), 1);
  const eng::vec3 away = glm::normalize(eng::vec3(-3, 0, -4));
  EXPECT_NEAR(glm::length(body->velocity() - dv_of(away * 450.0f + eng::vec3(0, 150, 0))), 0, 1e-3);
  EXPECT_NEAR(body->angular_velocity().x, 0, 1e-4);
  EXPECT_NEAR(body->angular_velocity().z, 0, 1e-4);
  EXPECT_NEAR(glm::length(h->dir_force - eng::vec3(1, 0, 0)), 0, 1e-4);  // the push turns to the heading
  step(100);
  EXPECT_EQ(g->st_play(), en_play::play);
}

TEST_F(contacts, a_home_run_launches_and_ends_the_attempt_1_5_s_later_whatever_happens) {
  eng::object* b = piece("blockRed", {0, 5, 3});
  rt.random().reseed(seed_for(true));
  h->on_collision(touch(b));
  step(1);
  EXPECT_EQ(played("homerun"), 1);
  EXPECT_EQ(vibrated(haptic::heavy_impact), 1);
  EXPECT_EQ(log->got, std::vector<std::string>{"hit"});
  EXPECT_NEAR(glm::length(body->velocity() - dv_of({0, 1000, -3000})), 0, 1e-2);
  h->reset();  // nothing cancels it
  body->set_use_gravity(false);
  step(70);  // 1.42 s
  EXPECT_EQ(g->st_play(), en_play::play);
  step(5);
  EXPECT_EQ(g->st_play(), en_play::over);
  EXPECT_EQ(played("over2"), 1);
}

TEST_F(contacts, walls_answer_once_per_0_2_s_of_unlocked_frames) {
  eng::object* w = piece("wall", {0, 5, 1});
  unlock();
  const eng::vec3 c{0.3f, 5.1f, 0.6f};
  h->on_collision(touch(w, true, c));
  step(1);
  EXPECT_EQ(played("hit1"), 1);
  EXPECT_EQ(log->got, std::vector<std::string>{"hitPos"});
  EXPECT_NEAR(glm::length(log->points[0] - (c + eng::vec3(0, 0.1f, 0))), 0, 1e-6);
  EXPECT_NEAR(glm::length(body->velocity() - dv_of(eng::vec3(-0.3f, 0.1f, -0.6f) * 250.0f)), 0, 1e-3);
  EXPECT_TRUE(util::played().empty());
  step(4);  // 0.1 s later: nothing
  h->on_collision(touch(w, true, c));
  EXPECT_EQ(played("hit1"), 1);
  step(6);
  h->on_collision(touch(w, false));  // no contact point: the sound and the cool-down only
  EXPECT_EQ(played("hit1"), 2);
  EXPECT_EQ(log->got.size(), 1u);
  EXPECT_FLOAT_EQ(h->hitTimer, 0.2f);
}

TEST_F(contacts, smashing_a_block_while_boosting_adds_three_tenths_of_the_boost_time_capped) {
  eng::object* b = piece("block", {0, 5, 1});
  eng::trigger_contact t;
  t.other = b;
  h->on_trigger(t);  // no boost: nothing
  EXPECT_TRUE(log->got.empty());

  h->boostOn();
  h->set_boostTimer(1);
  h->on_trigger(t);
  EXPECT_NEAR(h->boostTimer(), 1.9f, 1e-6);
  EXPECT_EQ(played("destroy2"), 1);
  EXPECT_EQ(log->got, std::vector<std::string>{"remove"});
  EXPECT_EQ(vibrated(haptic::medium_impact), 1);
  h->set_boostTimer(2.9f);
  h->on_trigger(t);
  EXPECT_FLOAT_EQ(h->boostTimer(), h->boostTime);
}

TEST_F(contacts, the_clear_zone_clears_once_and_vibrates_at_every_entry) {
  eng::object* z = piece("clearZone", {0, 5, 0});
  eng::trigger_contact t;
  t.other = z;
  h->on_trigger(t);
  h->on_trigger(t);
  EXPECT_EQ(g->st_game(), en_game::clear);
  EXPECT_TRUE(h->bl_clear);
  EXPECT_EQ(played("clear"), 1);
  EXPECT_EQ(vibrated(haptic::medium_impact), 2);
}

TEST_F(contacts, blocks_are_solid_except_while_boosting) {
  eng::object* b = piece("block", {0, 0, 30});
  auto* col = b->add_component<eng::box_collider>();
  eng::object* r = piece("blockRed", {0, 0, 40});
  auto* col_r = r->add_component<eng::box_collider>();
  h->boostOn();
  EXPECT_TRUE(col->is_trigger());
  EXPECT_TRUE(col_r->is_trigger());
  h->boostOff();
  EXPECT_FALSE(col->is_trigger());
  EXPECT_FALSE(col_r->is_trigger());
}

using outcomes = hero_fixture;

TEST_F(outcomes, a_revive_puts_the_hero_2_above_and_2_beyond_its_revive_point_still_and_unboosted) {
  eng::object* f = floor_at({0, 0, 0});
  build();
  hero_obj->set_euler({0, 30, 0});
  h->sang = {0, 30, 0};
  step(2);
  ASSERT_EQ(h->saveTrans.get(), f);
  body->set_rotation(eng::euler_to_quat({20, 100, 5}));
  body->set_velocity({3, 1, 4});
  h->boostOn();
  unlock();
  h->revive();
  EXPECT_NEAR(glm::length(hero_obj->position() - (f->position() + eng::vec3(0, 2, 2))), 0, 1e-5);
  EXPECT_NEAR(glm::length(hero_obj->euler() - eng::vec3(0, 30, 0)), 0, 1e-3);
  EXPECT_EQ(body->velocity(), eng::vec3(0));
  EXPECT_FALSE(h->bl_boost);
  EXPECT_TRUE(h->bl_moveLock);
  EXPECT_EQ(h->dir_force, eng::vec3(0));

  h->reset();
  EXPECT_FALSE(h->saveTrans);
  EXPECT_NEAR(glm::length(hero_obj->position() - h->spos), 0, 1e-5);
}

TEST_F(outcomes, the_revive_point_is_the_farthest_first_child_floor_not_under_start_or_goal) {
  struct row {
    const char* segment;
    float z;
    const char* expected;  // segment of the revive point afterwards, or "" for none
  };
  const row rows[] = {
      {"start", 0, ""},       {"seg_start_2", 30, ""}, {"seg_a", 60, "seg_a"}, {"seg_b", 45, "seg_a"},
      {"seg_a", 90, "seg_a"}, {"Goal", 120, "Goal"},   {"goal", 150, "Goal"},  {"seg_c", 180, "seg_c"},
  };
  // seg_a's second floor (z 90) is not a first child.
  for (const row& r : rows) floor_at({0, 0, r.z}, r.segment);
  build({0, 0, 300});
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    body->set_position({0, 0, rows[i].z});
    body->set_velocity(eng::vec3(0));
    step(1);
    const eng::object* s = h->saveTrans.get();
    EXPECT_EQ(s ? s->parent()->name() : "", rows[i].expected) << rows[i].segment << " " << rows[i].z;
  }
}

}  // namespace
