#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/assets/asset_store.h"
#include "engine/assets/text_asset.h"
#include "engine/core/object.h"
#include "engine/tween/tween_sequence.h"
#include "tests/support/runtime_fixture.h"

namespace {

using eng::ease;
using eng::tween_property;
using eng::vec3;

class sequences : public runtime_fixture {
 protected:
  // An obstacle at (1, 0, 0) with a sequence of two linear steps: y to 2 over 1 s, then x by +3 over 1 s.
  eng::tween_sequence* obstacle(bool sequential) {
    o = rt.create("obstacle");
    o->set_local_position({1, 0, 0});
    auto* s = o->add_component<eng::tween_sequence>();
    s->kinds = {tween_property::position, tween_property::position};
    s->axes = {eng::tween_axis::y, eng::tween_axis::x};
    s->targets = {vec3{0, 2, 0}, vec3{3, 0, 0}};
    s->modes = {eng::tween_mode::to, eng::tween_mode::by};
    s->eases = {ease::linear, ease::linear};
    s->sequential = sequential;
    return s;
  }
  vec3 at() const { return o->local_position(); }
  eng::object* o = nullptr;
};

TEST_F(sequences, sequential_steps_follow_each_other) {
  eng::tween_sequence* s = obstacle(true);
  s->delays = {0, 0.25f};
  frames(1);
  EXPECT_FALSE(s->playing());
  o->send_message("play");
  seconds(0.5);
  EXPECT_NEAR(at().y, 1, 1e-4f);
  EXPECT_EQ(at().x, 1);
  seconds(1.0);  // 1.5 s: the second step waited 0.25 s after the first and has run 0.25 s
  EXPECT_EQ(at().y, 2);
  EXPECT_NEAR(at().x, 1.75f, 1e-4f);
  EXPECT_TRUE(s->playing());
  seconds(0.8);
  EXPECT_EQ(at(), (vec3{4, 2, 0}));
  EXPECT_FALSE(s->playing());
}

TEST_F(sequences, parallel_steps_run_together_each_after_its_delay) {
  eng::tween_sequence* s = obstacle(false);
  s->kinds[1] = tween_property::scale;
  s->axes.pop_back();  // the missing entry gives the default: all axes
  s->targets[1] = vec3{2, 2, 2};
  s->durations = {1, 0.5f};
  s->delays = {0, 0.25f};
  s->play();
  seconds(0.5);
  EXPECT_NEAR(at().y, 1, 1e-4f);
  EXPECT_NEAR(o->local_scale().x, 1 + 2 * 0.5f, 1e-4f);  // by +2 on every axis, half way
  seconds(0.6);
  EXPECT_EQ(at(), (vec3{1, 2, 0}));
  EXPECT_EQ(o->local_scale(), (vec3{3, 3, 3}));
}

TEST_F(sequences, play_on_start_stop_and_replay) {
  eng::tween_sequence* s = obstacle(true);
  s->play_on_start = true;
  s->loop_types = {eng::loop_type::ping_pong};
  s->loops = {eng::loop_forever};
  seconds(0.5);
  EXPECT_NEAR(at().y, 1, 0.05f);
  EXPECT_EQ(eng::tween_count(o), 1);  // the steps after an endless one never play
  o->send_message("stop");
  const vec3 stopped = at();
  seconds(1);
  EXPECT_EQ(at(), stopped);
  EXPECT_FALSE(s->playing());
  s->play();
  s->play();  // a replay stops the running steps first
  EXPECT_EQ(eng::tween_count(o), 1);
}

TEST_F(sequences, a_clone_copies_the_steps_but_not_the_tweens_in_flight) {
  eng::tween_sequence* s = obstacle(false);
  eng::object* other = rt.create("other");
  s->target = other;  // the steps move another object
  s->play();
  eng::object* copy = rt.instantiate(*o);
  auto* cs = copy->get_component<eng::tween_sequence>();
  ASSERT_NE(cs, nullptr);
  EXPECT_EQ(cs->kinds.size(), 2u);
  EXPECT_FALSE(cs->playing());
  seconds(1.1);
  EXPECT_EQ(other->local_position(), (vec3{3, 2, 0}));
  EXPECT_EQ(at(), (vec3{1, 0, 0}));
}

// The field names as an obstacle template writes them.
TEST_F(sequences, steps_load_from_a_template) {
  const auto dir = std::filesystem::temp_directory_path() / ("tween_sequence_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "obst");
  std::ofstream(dir / "obst" / "lift.json") << R"({"name": "lift", "components": [{"type": "tween_sequence",
      "kinds": ["position", "euler"], "axes": ["y"], "targets": [[0, 1.5, 0], [0, 90, 0]], "durations": [0.5, 1],
      "delays": [0, 0.5], "eases": ["in_out_cubic", "linear"], "loop_types": ["ping_pong"], "loops": [2],
      "modes": ["by", "to"], "sequential": true, "play_on_start": true}]})";
  eng::set_asset_root(dir.string());
  EXPECT_TRUE(eng::check_asset_file("obst/lift.json").empty());
  const eng::object* proto = eng::load_template("obst/lift");
  ASSERT_NE(proto, nullptr);
  eng::object* lift = rt.instantiate(*proto);
  auto* s = lift->get_component<eng::tween_sequence>();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->eases[0], ease::in_out_cubic);
  EXPECT_EQ(s->modes[0], eng::tween_mode::by);
  seconds(1.1);  // up 1.5 and back down in two legs
  EXPECT_EQ(lift->local_position(), (vec3{0, 0, 0}));
  seconds(1.5);
  EXPECT_NEAR(lift->local_euler().y, 90, 1e-3f);
  std::filesystem::remove_all(dir);
}

}  // namespace
