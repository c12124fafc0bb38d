#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/runtime_fixture.h"

namespace {

using move_marking = runtime_fixture;

// Records each object it is told of, with the object's stamp at that moment.
struct recorder final : eng::placement_watcher {
  struct told {
    std::string name;
    std::uint64_t stamp;
  };
  std::vector<told> log;
  void placement_changed(eng::object& o) override { log.push_back({o.name(), o.world_stamp()}); }
};

// A move marks the moved object and everything below it, parents before children in child order:
// each gets a new stamp, larger than every stamp before, and its watcher is told once. Leaves, inner
// objects and deeper chains are mixed so that every way down the tree is walked.
TEST_F(move_marking, every_change_marks_the_whole_subtree_in_order) {
  eng::object* top = rt.create("top");
  eng::object* a = top->add_child("a");
  a->add_child("a1");
  eng::object* a2 = a->add_child("a2");
  a2->add_child("a2x")->add_child("a2xy");
  top->add_child("b");
  eng::object* c = top->add_child("c");
  c->add_child("c1");
  eng::object* outside = rt.create("outside");
  const std::vector<std::string> below_top = {"top", "a", "a1", "a2", "a2x", "a2xy", "b", "c", "c1"};
  const std::vector<std::string> below_a2 = {"a2", "a2x", "a2xy"};

  recorder rec;
  std::vector<eng::object*> all;
  std::function<void(eng::object*)> gather = [&](eng::object* o) {
    all.push_back(o);
    o->set_watcher(&rec);
    for (std::size_t i = 0; i < o->child_count(); ++i) gather(o->child(i));
  };
  gather(top);
  outside->set_watcher(&rec);
  all.push_back(outside);

  struct change {
    const char* what;
    std::function<void()> run;
    std::vector<std::string> marked;
  };
  const change changes[] = {
      {"local position", [&] { top->set_local_position({1, 2, 3}); }, below_top},
      {"local rotation", [&] { top->set_local_rotation(eng::quat(0.5f, 0.5f, 0.5f, 0.5f)); }, below_top},
      {"local euler", [&] { a2->set_local_euler({10, 20, 30}); }, below_a2},
      {"local scale", [&] { top->set_local_scale({2, 2, 2}); }, below_top},
      {"local pose", [&] { a2->set_local_pose({0, 1, 0}, eng::quat(1, 0, 0, 0)); }, below_a2},
      {"world position", [&] { a2->set_position({4, 5, 6}); }, below_a2},
      {"world rotation", [&] { top->set_rotation(eng::quat(1, 0, 0, 0)); }, below_top},
      {"a leaf alone", [&] { c->child(0)->set_local_position({0, 0, 1}); }, {"c1"}},
      {"another root", [&] { outside->set_local_position({9, 9, 9}); }, {"outside"}},
  };
  for (const change& ch : changes) {
    SCOPED_TRACE(ch.what);
    std::vector<std::uint64_t> before;
    for (eng::object* o : all) before.push_back(o->world_stamp());
    const std::uint64_t latest = eng::object::latest_world_stamp();
    rec.log.clear();
    ch.run();
    ASSERT_EQ(rec.log.size(), ch.marked.size());
    for (std::size_t i = 0; i < ch.marked.size(); ++i) {
      EXPECT_EQ(rec.log[i].name, ch.marked[i]);
      EXPECT_EQ(rec.log[i].stamp, latest + 1 + i);  // fresh, in walking order, already set when told
    }
    EXPECT_EQ(eng::object::latest_world_stamp(), latest + ch.marked.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
      const bool marked = std::find(ch.marked.begin(), ch.marked.end(), all[i]->name()) != ch.marked.end();
      EXPECT_EQ(all[i]->world_stamp() != before[i], marked) << all[i]->name();
    }
  }
}

// Every cache of a marked object is refreshed: world matrix, world rotation, world scale and the
// inverse matrix, read deep below the moved object after each has been filled.
TEST_F(move_marking, every_cache_below_a_move_is_refreshed) {
  eng::object* top = rt.create("top");
  eng::object* mid = top->add_child("mid");
  eng::object* leaf = mid->add_child("leaf");
  leaf->set_local_position({0, 0, 1});
  struct step {
    const char* what;
    std::function<void()> change;
    eng::vec3 position, forward, scale;
  };
  const step steps[] = {
      {"top moves", [&] { top->set_local_position({0, 3, 0}); }, {0, 3, 1}, {0, 0, 1}, {1, 1, 1}},
      {"top scales", [&] { top->set_local_scale({2, 2, 2}); }, {0, 3, 2}, {0, 0, 1}, {2, 2, 2}},
      {"mid turns", [&] { mid->set_local_euler({0, 90, 0}); }, {2, 3, 0}, {1, 0, 0}, {2, 2, 2}},
      {"mid pose", [&] { mid->set_local_pose({1, 0, 0}, eng::quat(1, 0, 0, 0)); }, {2, 3, 2}, {0, 0, 1}, {2, 2, 2}},
  };
  for (const step& s : steps) {
    SCOPED_TRACE(s.what);
    (void)leaf->world_matrix(), (void)leaf->rotation(), (void)leaf->lossy_scale();
    (void)leaf->inverse_transform_point({});
    s.change();
    const eng::vec3 p = leaf->position(), f = leaf->forward(), sc = leaf->lossy_scale();
    const eng::vec3 back = leaf->inverse_transform_point(s.position);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(p[i], s.position[i], 1e-5f);
      EXPECT_NEAR(f[i], s.forward[i], 1e-5f);
      EXPECT_NEAR(sc[i], s.scale[i], 1e-5f);
      EXPECT_NEAR(back[i], 0, 1e-5f);
    }
  }
}

// The world matrix is exactly the parent's world matrix times the local placement matrix (not merely
// close to it), down a chain with turns, odd scales and a mirror.
TEST_F(move_marking, world_matrix_is_exactly_the_product_down_the_chain) {
  eng::object* top = rt.create("top");
  eng::object* mid = top->add_child("mid");
  eng::object* leaf = mid->add_child("leaf");
  struct placing {
    eng::vec3 position, euler, scale;
  };
  const placing placings[][3] = {
      {{{1, 2, 3}, {10, 20, 30}, {1, 1, 1}}, {{-0.1f, 0.7f, 5}, {0, 93, 0}, {2, 2, 2}}, {{0, 0, 1}, {45, 0, 0}, {1, 1, 1}}},
      {{{-7, 0.3f, 1e3f}, {0, 0, 180}, {-1, 1, 1}}, {{1e-3f, 0, 0}, {33, 44, 55}, {0.3f, 7, 1}}, {{9, 8, 7}, {1, 2, 3}, {1, -2, 0.5f}}},
  };
  for (const auto& row : placings) {
    eng::object* objs[] = {top, mid, leaf};
    for (int i = 0; i < 3; ++i) {
      objs[i]->set_local_position(row[i].position);
      objs[i]->set_local_euler(row[i].euler);
      objs[i]->set_local_scale(row[i].scale);
    }
    for (int i = 0; i < 3; ++i) {
      const eng::object* o = objs[i];
      const eng::mat4 local = eng::compose(o->local_position(), o->local_rotation(), o->local_scale());
      const eng::mat4 expected = o->parent() ? o->parent()->world_matrix() * local : local;
      EXPECT_EQ(std::memcmp(&o->world_matrix(), &expected, sizeof expected), 0) << o->name();
    }
  }
}

}  // namespace
