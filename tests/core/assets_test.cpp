#include <gtest/gtest.h>

#include "engine/assets/object_pool.h"
#include "src/camera/ef.h"
#include "src/camera/ef_ani.h"
#include "tests/support/runtime_fixture.h"

namespace {

using assets = runtime_fixture;

TEST_F(assets, content_problems_name_the_file_and_the_field) {
  struct row {
    const char* file;
    const char* expected;
  };
  for (const row& r : {row{"bad/unknown_field.json", "unknown field 'destroyTme'"},
                       row{"bad/unknown_type.json", "unknown component type 'no_such_component'"},
                       row{"bad/broken_ref.json", "field 'destroy_target': no object at path 'nowhere/at/all'"},
                       row{"bad/not_json.json", "not valid JSON"}}) {
    auto errors = eng::check_asset_file(r.file);
    ASSERT_EQ(errors.size(), 1u) << r.file;
    EXPECT_NE(errors[0].find(r.file), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(r.expected), std::string::npos) << errors[0];
  }
  EXPECT_TRUE(eng::check_asset_file("seg/markers.json").empty());
}

TEST_F(assets, a_broken_template_logs_and_the_game_carries_on) {
  EXPECT_EQ(eng::load_template("bad/not_json"), nullptr);
  EXPECT_TRUE(logged("bad/not_json.json: not valid JSON"));
  EXPECT_EQ(eng::load_template("no/such/template"), nullptr);
  EXPECT_EQ(eng::load_template("../outside"), nullptr);
}

TEST_F(assets, scenes_resolve_references_and_nested_templates) {
  ASSERT_TRUE(rt.load_scene_now("tiny"));
  eng::object* fx = rt.find("fx");
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(fx->get_component<ef_ani>()->destroy_target.get(), rt.find("fx/child"));
  eng::object* spark = rt.find("spark2");
  ASSERT_NE(spark, nullptr);
  EXPECT_NE(spark->get_component<ef>(), nullptr);
  EXPECT_FLOAT_EQ(spark->position().z, 9);
}

TEST_F(assets, pooled_effect_returns_after_its_lifetime_and_is_reused) {
  const eng::object* spark = eng::load_template("fx/spark");
  ASSERT_NE(spark, nullptr);
  auto& pool = eng::object_pool::get();
  eng::object* a = pool.take(spark, {1, 2, 3}, eng::quat_identity);
  EXPECT_TRUE(a->active_in_hierarchy());
  EXPECT_FLOAT_EQ(a->position().y, 2);
  seconds(0.95);
  EXPECT_EQ(pool.lent_count(spark), 1u);
  seconds(0.1);
  EXPECT_EQ(pool.lent_count(spark), 0u);
  EXPECT_EQ(pool.free_count(spark), 1u);
  EXPECT_FALSE(a->active_in_hierarchy());
  // Taken again: the same instance, a full new lifetime.
  EXPECT_EQ(pool.take(spark, {0, 0, 0}, eng::quat_identity), a);
  seconds(0.5);
  a->get_component<ef>()->despawn();
  EXPECT_EQ(pool.take(spark, {0, 0, 0}, eng::quat_identity), a);
  seconds(0.9);
  EXPECT_TRUE(a->active_in_hierarchy());  // the old timer died with the early return
  seconds(0.15);
  EXPECT_FALSE(a->active_in_hierarchy());
}

TEST_F(assets, effect_timer_stands_still_while_paused_and_can_be_off) {
  auto& pool = eng::object_pool::get();
  eng::object* a = pool.take(eng::load_template("fx/spark"), {}, eng::quat_identity);
  eng::object* b = pool.take(eng::load_template("fx/forever"), {}, eng::quat_identity);
  rt.time().time_scale = 0;
  seconds(5);
  EXPECT_TRUE(a->active_in_hierarchy());
  rt.time().time_scale = 1;
  seconds(1.05);
  EXPECT_FALSE(a->active_in_hierarchy());
  EXPECT_TRUE(b->active_in_hierarchy());
}

TEST_F(assets, spawn_markers_choose_parent_and_rotation) {
  eng::object* seg = rt.instantiate(*eng::load_template("seg/markers"));
  eng::object* holder = seg->find("holder");
  eng::object* inner = seg->find("other/inner");
  // pre_instantiate without parent: beside the marker, the template's own rotation.
  std::vector<eng::object*> beside, in_holder, in_other;
  for (std::size_t i = 0; i < seg->child_count(); ++i)
    if (seg->child(i)->name() == "column") beside.push_back(seg->child(i));
  for (std::size_t i = 0; i < holder->child_count(); ++i) in_holder.push_back(holder->child(i));
  for (std::size_t i = 0; i < inner->parent()->child_count(); ++i)
    if (inner->parent()->child(i)->name() == "column") in_other.push_back(inner->parent()->child(i));
  ASSERT_EQ(beside.size(), 1u);
  EXPECT_FLOAT_EQ(beside[0]->position().x, 1);
  EXPECT_NEAR(beside[0]->euler().y, 45, 1e-3);
  // Clone under "holder" plus the pooled instance that names both parent and target.
  ASSERT_EQ(in_holder.size(), 2u);
  EXPECT_NEAR(in_holder[1]->euler().y, 90, 1e-3);  // pooled: the marker's rotation
  EXPECT_NEAR(in_holder[1]->position().x, 3, 1e-5);
  // Target only: under the target's parent.
  ASSERT_EQ(in_other.size(), 1u);
  EXPECT_NEAR(in_other[0]->position().x, 4, 1e-5);
}

}  // namespace
