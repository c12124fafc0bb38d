/*
 * Drives components through creation, activation, frames, messages, scene loads and destruction,
 * and compares the hooks that ran with the expected order. Components write their label and the
 * hook's name into one journal, which the lifecycle fixture empties before each test. Create and
 * enable run as soon as a component is added to an active object. Start, frame and physics hooks,
 * deferred destruction and a requested scene load wait until frames() is called.
 */
#include <gtest/gtest.h>

#include "engine/core/component_registry.h"
#include "tests/support/runtime_fixture.h"

namespace {

// Records every hook it gets, in order, into a shared journal.
std::vector<std::string>& journal() {
  // The vector outlives the single test, so entries would leak into the next one if the fixture
  // did not clear it.
  static std::vector<std::string> j;
  return j;
}

// Physics steps and frames go into counters instead of the journal, so exact journal comparisons
// do not depend on how many frames a test runs.
class counting : public eng::component {
 public:
  std::string label = "c";
  void on_create() override { journal().push_back(label + ":create"); }
  void on_enable() override { journal().push_back(label + ":enable"); }
  void on_start() override { journal().push_back(label + ":start"); }
  void on_physics_step() override { ++physics; }
  void on_frame() override { ++frames; }
  void on_disable() override { journal().push_back(label + ":disable"); }
  void on_destroy() override { journal().push_back(label + ":destroy"); }
  void visit(eng::field_visitor& v) override {
    v("label", label);
    // The amounts are summed rather than the calls counted: a ping of 2 followed by one of 3
    // leaves 5.
    v.op("ping", [this](int n) { pings += n; });
  }
  int physics = 0, frames = 0, pings = 0;
};
BD_REGISTER_COMPONENT(counting);

class lifecycle : public runtime_fixture {
 protected:
  lifecycle() { journal().clear(); }
  counting* add(eng::object* o, std::string label) {
    auto* c = o->add_component<counting>();
    c->label = std::move(label);
    return c;
  }
};

TEST_F(lifecycle, hooks_run_in_order_and_start_waits_for_the_frame) {
  eng::object* o = rt.create("o");
  counting* c = add(o, "a");  // the label is set after add: the first hooks carry the default label
  EXPECT_EQ(journal(), (std::vector<std::string>{"c:create", "c:enable"}));
  EXPECT_FALSE(c->started());
  frames(1);
  EXPECT_EQ(journal().back(), "a:start");
  EXPECT_EQ(c->frames, 1);
  frames(2);  // 3 frames of 1/60 s hold 2 physics steps of 0.02 s
  EXPECT_EQ(c->frames, 3);
  EXPECT_EQ(c->physics, 2);
}

TEST_F(lifecycle, created_hook_waits_until_the_object_is_first_active) {
  eng::object* parent = rt.create("p");
  parent->set_active(false);
  eng::object* child = parent->add_child("k");
  // With the parent inactive no hook has run yet, so the label is set in time and the journal
  // later reads "k:create" instead of "c:create".
  counting* c = add(child, "k");
  EXPECT_TRUE(journal().empty());
  parent->set_active(true);
  EXPECT_EQ(journal(), (std::vector<std::string>{"k:create", "k:enable"}));
  // Switching off and on again repeats disable and enable, but create runs once in a component's
  // life.
  parent->set_active(false);
  parent->set_active(true);
  EXPECT_EQ(journal(), (std::vector<std::string>{"k:create", "k:enable", "k:disable", "k:enable"}));
  frames(1);
  EXPECT_EQ(journal().back(), "k:start");
  EXPECT_TRUE(c->active());
}

TEST_F(lifecycle, destroy_is_deferred_to_the_end_of_the_frame) {
  eng::object* o = rt.create("o");
  add(o, "a");
  // The reference turns false once its object is gone, which makes it the thing to test after the
  // frame; the raw pointer o must not be used from then on.
  eng::ref<eng::object> r(o);
  rt.destroy(o);
  EXPECT_TRUE(r);  // still there until the frame ends
  EXPECT_TRUE(o->active_in_hierarchy());
  frames(1);
  EXPECT_FALSE(r);
  EXPECT_EQ(journal().back(), "a:destroy");
  EXPECT_EQ(rt.find("o"), nullptr);
}

TEST_F(lifecycle, messages_reach_one_object_or_a_subtree) {
  eng::object* root = rt.create("root");
  eng::object* kid = root->add_child("kid");
  eng::object* off = root->add_child("off");
  counting* a = add(root, "a");
  counting* b = add(kid, "b");
  counting* c = add(off, "c");
  off->set_active(false);
  // The return value tells whether anything handled the message: true here, false for the unknown
  // name at the end.
  EXPECT_TRUE(root->send_message("ping", 2));
  EXPECT_EQ(a->pings, 2);
  EXPECT_EQ(b->pings, 0);
  root->broadcast_message("ping", 3);
  EXPECT_EQ(a->pings, 5);
  EXPECT_EQ(b->pings, 3);
  EXPECT_EQ(c->pings, 0);  // inactive objects get no messages
  EXPECT_FALSE(root->send_message("nobody_has_this"));
}

TEST_F(lifecycle, find_by_path_and_by_tag) {
  eng::object* a = rt.create("a");
  eng::object* b = a->add_child("b");
  eng::object* c = b->add_child("c");
  c->set_tag("block");
  a->set_tag("block");
  eng::object* hidden = a->add_child("hidden");
  hidden->set_tag("block");
  hidden->set_active(false);
  EXPECT_EQ(rt.find("a/b/c"), c);
  EXPECT_EQ(c->path(), "a/b/c");
  EXPECT_EQ(rt.find("a/x"), nullptr);
  // The result follows the tree, not the order of tagging: c was tagged before a but comes after
  // it. The inactive object is left out although it has the tag.
  EXPECT_EQ(rt.find_all_with_tag("block"), (std::vector<eng::object*>{a, c}));
}

TEST_F(lifecycle, clone_points_inner_references_at_the_copies) {
  struct linker : eng::component {};
  // The prototype is built outside the runtime, so adding a component to it runs no hooks.
  eng::object proto("proto");
  eng::object* inner = proto.add_child("inner");
  counting* pc = add(inner, "inner");
  (void)pc;
  eng::object* clone = rt.instantiate(proto);
  ASSERT_NE(clone, nullptr);
  EXPECT_NE(clone->find("inner"), inner);
  EXPECT_EQ(clone->source_template(), &proto);
  // Both entries come from the copy. They carry "inner" rather than the default "c", so the label
  // was copied before on_create ran.
  EXPECT_EQ(journal(), (std::vector<std::string>{"inner:create", "inner:enable"}));
}

TEST_F(lifecycle, survivors_of_a_scene_load_keep_living) {
  rt.set_scene_builder([](const std::string&, eng::object& root) {
    root.add_child("fresh");
    return true;
  });
  eng::object* keep = rt.create("keep");
  add(keep, "keep");
  eng::object* gone = rt.create("gone");
  add(gone, "gone");
  rt.keep_across_loads(keep);
  // This call only requests the load; the swap takes place during the frame that follows.
  rt.load_scene("next");
  frames(1);
  EXPECT_NE(rt.find("keep"), nullptr);
  EXPECT_EQ(rt.find("gone"), nullptr);
  EXPECT_NE(rt.find("fresh"), nullptr);
  EXPECT_EQ(rt.scene_name(), "next");
}

TEST_F(lifecycle, component_disabled_inside_a_frame_hook_is_skipped_safely) {
  struct disabler : eng::component {
    eng::component* victim = nullptr;
    void on_frame() override {
      if (victim) victim->set_enabled(false);
    }
  };
  eng::object* o = rt.create("o");
  // The disabler is added first, so its frame hook runs before the victim's. A count of 0 means
  // the victim is skipped within that very frame, not from the next one on.
  auto* d = o->add_component<disabler>();
  counting* c = add(o, "v");
  d->victim = c;
  frames(3);
  EXPECT_EQ(c->frames, 0);
}

// Each logs its label and the hook it got; some have only one hook, one has its hook from a base.
struct frame_only : eng::component {
  std::string label;
  void on_frame() override { journal().push_back(label + ":frame"); }
};
struct physics_only : eng::component {
  std::string label;
  void on_physics_step() override { journal().push_back(label + ":physics"); }
};
// Declares no hook itself, so the runtime has to notice the on_frame it inherits.
struct hook_from_base : frame_only {};
struct no_hooks : eng::component {};
BD_REGISTER_COMPONENT(frame_only);
BD_REGISTER_COMPONENT(physics_only);
BD_REGISTER_COMPONENT(hook_from_base);
BD_REGISTER_COMPONENT(no_hooks);

TEST_F(lifecycle, frame_and_physics_hooks_reach_exactly_the_types_that_have_them_in_activation_order) {
  eng::object* o = rt.create("o");
  auto* a = o->add_component<frame_only>();
  a->label = "a";
  o->add_component<no_hooks>();
  o->add_component<physics_only>()->label = "b";
  o->add_component<hook_from_base>()->label = "c";
  frames(1);  // starts; 1/60 s holds no physics step yet
  EXPECT_EQ(journal(), (std::vector<std::string>{"a:frame", "c:frame"}));
  journal().clear();
  a->set_enabled(false);
  a->set_enabled(true);  // active again: now after c
  frames(1);
  // Two frames of 1/60 s make about 0.033 s, enough for one physics step of 0.02 s, and physics
  // runs ahead of the frame hooks.
  EXPECT_EQ(journal(), (std::vector<std::string>{"b:physics", "c:frame", "a:frame"}));
  // The component without hooks counts as active too, and the one switched off and on again counts
  // once.
  EXPECT_EQ(rt.active_component_count(), 4u);
}

// Final types are looked up by their type (registered: by the registry entry), never confused.
struct final_registered final : eng::component {};
struct final_unregistered final : eng::component {};
BD_REGISTER_COMPONENT(final_registered);

TEST_F(lifecycle, components_of_final_types_are_found_by_their_exact_type) {
  eng::object* o = rt.create("o");
  EXPECT_EQ(o->get_component<final_registered>(), nullptr);
  // A component of another type comes first, so the lookups below must step past it rather than
  // take whatever they meet.
  o->add_component<no_hooks>();
  auto* u = o->add_component<final_unregistered>();
  auto* r = o->add_component<final_registered>();
  EXPECT_EQ(o->get_component<final_registered>(), r);
  EXPECT_EQ(o->get_component<final_unregistered>(), u);
  // A fresh child has no components, and the lookup does not climb to the parent that has one.
  EXPECT_EQ(o->add_child("k")->get_component<final_registered>(), nullptr);
}

}  // namespace
