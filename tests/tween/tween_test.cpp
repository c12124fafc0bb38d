#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_manager.h"
#include "tests/support/runtime_fixture.h"

namespace {

using eng::ease;
using eng::loop_type;
using eng::vec3;

class tweens : public runtime_fixture {
 protected:
  eng::object* make(vec3 p = vec3{0}) {
    eng::object* o = rt.create("t");
    o->set_local_position(p);
    return o;
  }
  float y(eng::object* o) const { return o->local_position().y; }
};

// Ends after exactly its legs: a ping-pong is back at its start after an even number of legs and on
// its target after an odd one; a restart loop always ends on its target.
TEST_F(tweens, loop_end_values_are_exact) {
  for (loop_type l : {loop_type::ping_pong, loop_type::restart}) {
    for (int legs = 1; legs <= 4; ++legs) {
      SCOPED_TRACE(std::string(eng::enum_names(l)[int(l)]) + " legs " + std::to_string(legs));
      eng::object* o = make({2, 0.5f, 3});
      int completed = 0;
      eng::tween_local_y(o, -0.35f, 1.3f, ease::in_cubic, l, legs).on_complete([&] { ++completed; });
      seconds(1.3 * legs - 0.1);
      EXPECT_EQ(completed, 0);
      EXPECT_NE(y(o), 0.5f);
      seconds(0.2);
      EXPECT_EQ(completed, 1);
      const float expected = (l == loop_type::ping_pong && legs % 2 == 0) ? 0.5f : -0.35f;
      EXPECT_EQ(o->local_position(), (vec3{2, expected, 3}));
      EXPECT_EQ(eng::tween_count(o), 0);
    }
  }
}

TEST_F(tweens, a_backward_leg_mirrors_the_forward_leg_in_time) {
  eng::object *a = make(), *b = make();
  eng::tween_local_y(a, 1, 1.0f, ease::in_cubic, loop_type::ping_pong, 2);
  eng::tween_local_y(b, 1, 1.0f, ease::in_cubic);
  seconds(0.25);
  const float forward = y(b);
  EXPECT_NEAR(forward, 0.015625f, 1e-5f);  // in_cubic(0.25)
  seconds(1.5);                            // a at 1.75 s: 0.25 s before the end of its backward leg
  EXPECT_NEAR(y(a), forward, 1e-5f);
}

// The value depends on the game time since the tween began, not on how that time was cut into frames.
TEST_F(tweens, frame_rate_does_not_change_the_value) {
  eng::object* o[3] = {make(), make(), make()};
  const float dts[3] = {1.0f / 60, 1.0f / 30, 0.0125f};
  float at[3];
  for (int i = 0; i < 3; ++i) {
    eng::tween_local_y(o[i], 4, 1.3f, ease::in_out_elastic, loop_type::ping_pong, eng::loop_forever);
    double t = 0;
    while (t < 2.0 - 1e-6) {  // into the second (backward) leg
      rt.frame(dts[i]);
      t += dts[i];
    }
    at[i] = y(o[i]);
    eng::stop_tweens(o[i]);
  }
  EXPECT_NEAR(at[1], at[0], 1e-4f);
  EXPECT_NEAR(at[2], at[0], 1e-4f);
}

TEST_F(tweens, endless_loops_keep_looping_after_many_legs) {
  eng::object* o = make({0, 0.5f, 0});
  eng::tween_local_y(o, -0.35f, 1.3f, ease::in_cubic, loop_type::ping_pong, eng::loop_forever);
  float low = 1, high = -1;
  for (int i = 0; i < 26010; ++i) {  // 1300.5 s: 1000 legs and 0.5 s into a forward leg
    rt.frame(0.05f);
    low = std::min(low, y(o));
    high = std::max(high, y(o));
  }
  EXPECT_EQ(eng::tween_count(o), 1);
  EXPECT_GE(low, -0.35f);
  EXPECT_LE(high, 0.5f);
  EXPECT_NEAR(y(o), 0.5f - 0.85f * eng::apply_ease(ease::in_cubic, 0.5f / 1.3f), 1e-3f);
}

TEST_F(tweens, time_scale_zero_freezes_and_writes_nothing) {
  eng::object* o = make();
  eng::tween_local_x(o, 2, 2.0f, ease::linear);
  seconds(0.5);
  const float x = o->local_position().x;
  rt.time().time_scale = 0;
  o->set_local_position({x, 7, 0});
  seconds(3);
  EXPECT_EQ(o->local_position(), (vec3{x, 7, 0}));
  rt.time().time_scale = 1;
  seconds(0.5);
  EXPECT_NEAR(o->local_position().x, 1.0f, 1e-4f);  // 1 s of running time in all
  EXPECT_EQ(o->local_position().y, 7.0f);           // an x tween never writes y
}

TEST_F(tweens, stop_tweens_leaves_the_object_where_it_is) {
  eng::object* o = make();
  eng::object* other = make();
  bool completed = false;
  auto h = eng::tween_local_position(o, {5, 5, 5}, 1.0f, ease::linear).on_complete([&] { completed = true; });
  eng::tween_local_scale(o, {3, 3, 3}, 1.0f);
  eng::tween_params delayed;
  delayed.to = vec3{9};
  delayed.delay = 2;
  eng::tween(o, delayed);
  eng::tween_local_y(other, 1, 1.0f);
  seconds(0.5);
  const vec3 p = o->local_position(), s = o->local_scale();
  EXPECT_EQ(eng::stop_tweens(o), 3);
  EXPECT_FALSE(h.running());
  seconds(3);
  EXPECT_EQ(o->local_position(), p);
  EXPECT_EQ(o->local_scale(), s);
  EXPECT_FALSE(completed);
  EXPECT_EQ(eng::tween_count(o), 0);
  EXPECT_EQ(y(other), 1.0f);  // other objects' tweens go on
}

// Camera shakes: each kicks the camera off its rest point and tweens it back; whatever the overlap,
// the camera ends exactly at rest, and each new kick is seen (not swallowed by the tweens before it).
TEST_F(tweens, overlapping_shakes_end_exactly_at_rest) {
  const vec3 rest{0.3f, 1.7f, -3.1f};
  eng::object* cam = make(rest);
  const vec3 kicks[] = {{0.8f, -0.4f, 0}, {-1.2f, 0.9f, 0}, {0.1f, 1.9f, 0}, {-0.6f, -0.7f, 0}};
  const int gaps[] = {0, 7, 3, 1};  // frames between the shakes
  for (int i = 0; i < 4; ++i) {
    frames(gaps[i]);
    const vec3 kicked = cam->local_position() + kicks[i];
    cam->set_local_position(kicked);
    eng::tween_local_position(cam, rest, 0.4f, ease::out_elastic);
    frames(1);
    const vec3 expected = kicked + (rest - kicked) * eng::apply_ease(ease::out_elastic, (1.0f / 60) / 0.4f);
    EXPECT_LT(glm::length(cam->local_position() - expected), 1e-4f);
  }
  seconds(0.5);
  EXPECT_EQ(cam->local_position(), rest);
  EXPECT_EQ(eng::tween_count(cam), 0);
}

TEST_F(tweens, the_later_tween_wins_only_on_its_own_axes) {
  eng::object* o = make();
  eng::tween_local_position(o, {1, 1, 1}, 1.0f, ease::linear);
  seconds(0.25);
  eng::tween_local_x(o, -4, 0.5f, ease::linear);
  seconds(0.25);
  EXPECT_NEAR(o->local_position().x, 0.25f - 4.25f * 0.5f, 1e-4f);
  EXPECT_NEAR(o->local_position().y, 0.5f, 1e-4f);
  seconds(0.6);
  EXPECT_EQ(o->local_position(), (vec3{1, 1, 1}));  // the first one ends last
}

TEST_F(tweens, a_destroyed_objects_tweens_end_quietly) {
  eng::object* parent = make();
  eng::object* child = parent->add_child("c");
  bool completed = false;
  auto h = eng::tween_local_y(child, 3, 1.0f).on_complete([&] { completed = true; });
  eng::tween_local_scale(parent, {2, 2, 2}, 1.0f, ease::linear, loop_type::restart, eng::loop_forever);
  seconds(0.3);
  rt.destroy(parent);
  seconds(1.5);
  EXPECT_FALSE(h.running());
  EXPECT_FALSE(completed);
  EXPECT_EQ(rt.service<eng::tween_manager>().active_count(), 0u);

  eng::tween_handle outlives;
  {
    eng::runtime inner;
    outlives = eng::tween_local_x(inner.create("x"), 1, 1.0f);
    inner.frame(0.1f);
    EXPECT_TRUE(outlives.running());
  }
  EXPECT_FALSE(outlives.running());
  outlives.stop();
}

TEST_F(tweens, an_inactive_object_pauses_its_tweens) {
  eng::object* parent = make();
  eng::object* o = parent->add_child("o");
  eng::tween_local_x(o, 2, 1.0f, ease::linear);
  seconds(0.25);
  parent->set_active(false);
  seconds(2);
  EXPECT_NEAR(o->local_position().x, 0.5f, 1e-4f);
  parent->set_active(true);
  seconds(0.5);
  EXPECT_NEAR(o->local_position().x, 1.5f, 1e-4f);
  seconds(0.3);
  EXPECT_EQ(o->local_position().x, 2.0f);
}

TEST_F(tweens, delay_reads_the_start_when_it_runs_out_and_relative_adds) {
  eng::object* o = make({1, 0, 0});
  eng::tween_params s;
  s.axis = eng::tween_axis::x;
  s.to = vec3{10, 99, 99};
  s.relative = true;
  s.delay = 0.5;
  s.duration = 1;
  s.curve = ease::linear;
  eng::tween(o, s);
  seconds(0.25);
  o->set_local_position({3, 0, 0});  // moved during the delay: the tween starts from here
  seconds(0.25 + 0.5);
  EXPECT_NEAR(o->local_position().x, 8.0f, 1e-3f);
  seconds(0.6);
  EXPECT_EQ(o->local_position(), (vec3{13, 0, 0}));
}

// A tween begun in a frame step first moves in the next frame: one second later it has run one second.
TEST_F(tweens, a_tween_begun_during_a_frame_starts_counting_after_it) {
  struct starter : eng::component {
    void on_frame() override {
      if (!begun) eng::tween_local_y(owner(), 2, 2.0f, ease::linear);
      begun = true;
    }
    bool begun = false;
  };
  eng::object* o = make();
  o->add_component<starter>();
  frames(1);
  EXPECT_EQ(y(o), 0.0f);
  seconds(1);
  EXPECT_NEAR(y(o), 1.0f, 1e-4f);
}

TEST_F(tweens, euler_and_scale_reach_their_targets) {
  eng::object* o = make();
  o->set_local_euler({10, 0, 0});
  eng::tween_params yaw;
  yaw.property = eng::tween_property::euler;
  yaw.axis = eng::tween_axis::y;
  yaw.to = vec3{0, 90, 0};
  yaw.duration = 0.5f;
  eng::tween(o, yaw);
  eng::tween_local_scale(o, {2, 0.5f, 1}, 0.5f, ease::out_bounce);
  eng::tween_local_z(o, 4, 0.0f);  // no duration: the end value at the first frame
  frames(1);
  EXPECT_EQ(o->local_position().z, 4.0f);
  seconds(0.6);
  const vec3 e = o->local_euler();
  EXPECT_NEAR(e.x, 10, 1e-3f);
  EXPECT_NEAR(e.y, 90, 1e-3f);
  EXPECT_NEAR(std::fmod(e.z + 1, 360.0f), 1, 1e-3f);
  EXPECT_EQ(o->local_scale(), (vec3{2, 0.5f, 1}));
}

}  // namespace
