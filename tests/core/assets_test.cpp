/*
 * Reads templates and scenes from JSON and checks both outcomes: bad content gives one message
 * naming the file and the problem, good content becomes objects with their references resolved.
 * eng::check_asset_file returns its findings as texts, while load_template, build_scene and
 * load_scene_now report failure as null or false. Tests on the assets fixture read ready-made
 * files; those on generated_assets write their own after the asset root has moved to a temporary
 * folder. The last tests follow templates into the object pool, from which effects return when
 * their time is up, and into the objects that spawn markers create.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/asset_store.h"
#include "engine/assets/object_pool.h"
#include "engine/assets/text_asset.h"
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
    // Exactly one error is required, so a single mistake must not set off follow-on messages.
    auto errors = eng::check_asset_file(r.file);
    ASSERT_EQ(errors.size(), 1u) << r.file;
    EXPECT_NE(errors[0].find(r.file), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(r.expected), std::string::npos) << errors[0];
  }
  EXPECT_TRUE(eng::check_asset_file("seg/markers.json").empty());
}

// Files written to a folder of their own that serves as the asset root for one test.
class generated_assets : public runtime_fixture {
 protected:
  // The process id in the folder name keeps test programs running at the same time from
  // overwriting each other's files. The folders have to exist before write() is called, because
  // opening an ofstream does not create them.
  generated_assets() : dir(std::filesystem::temp_directory_path() / ("bd_assets_" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(dir / "gen");
    std::filesystem::create_directories(dir / "scenes");
    eng::set_asset_root(dir.string());
  }
  ~generated_assets() override {
    eng::set_asset_root(BD_TEST_ASSETS);
    std::filesystem::remove_all(dir);
  }
  // The temporary stream is closed at the end of the statement, so the text is on disk before the
  // caller loads it. Writing the same path again replaces the old content.
  void write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
  std::filesystem::path dir;
};

TEST_F(generated_assets, values_out_of_range_are_named_load_errors) {
  struct row {
    const char* json;
    const char* expected;
  };
  const std::string ps = R"({"name": "p", "components": [{"type": "particle_system", )";
  // The numbers sit just past a type's limit or far beyond it: 4294967296 is 2^32 and would wrap
  // to layer 0 in 32 bits, 2147483648 is one more than the largest 32-bit int, and 1e300 fits a
  // double but not a float. Without a range check such values would be cut down silently.
  const row rows[] = {
      {R"({"name": "x", "layer": 4294967296})", "'layer' must be a whole number 0..31"},
      {R"({"name": "x", "layer": 18446744073709551615})", "'layer' must be a whole number 0..31"},
      {R"({"name": "x", "position": [0, 1e300, 0]})", "'position' must be [x, y, z]"},
      {R"({"name": "x", "scale": -1e39})", "'scale' must be [x, y, z] or a number"},
      {"max_particles\": 4294967296}]}", "field 'max_particles': whole number out of range"},
      {"max_particles\": 2147483648}]}", "field 'max_particles': whole number out of range"},
      {"simulation_space\": 99}]}", "field 'simulation_space': value 99 out of range"},
      {"simulation_space\": -1}]}", "field 'simulation_space': value -1 out of range"},
      {"start_lifetime\": 1e300}]}", "field 'start_lifetime': number out of range"},
      {"start_color\": [1, 1, 1e300]}]}", "field 'start_color'"},
      {"looping\": 7}]}", "field 'looping': expected true or false"},
  };
  for (const row& r : rows) {
    std::string text = r.json;
    // Rows that do not start with '{' are the tail of a component: the prefix and an opening quote
    // go in front, so max_particles": 2147483648}]} becomes a complete object with one
    // particle_system.
    if (text[0] != '{') text = ps + "\"" + text;
    SCOPED_TRACE(text);
    write("gen/t.json", text);
    auto errors = eng::check_asset_file("gen/t.json");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(r.expected), std::string::npos) << errors[0];
  }
  // The accepted side of the same limits: the largest 32-bit int, and 3e38, which is still below
  // the float maximum of about 3.4e38.
  write("gen/t.json", ps + R"("max_particles": 2147483647, "simulation_space": 1, "start_lifetime": 3e38}]})");
  EXPECT_TRUE(eng::check_asset_file("gen/t.json").empty());
}

TEST_F(generated_assets, nesting_without_end_is_a_named_error_not_a_stack_overflow) {
  std::string deep;
  for (int i = 0; i < 10000; ++i) deep += R"({"name": "n", "children": [)";
  // Every bracket is closed again, so the text is well-formed JSON and depth is the one thing left
  // to reject. Each object adds two levels, its brace and its children list.
  for (int i = 0; i < 10000; ++i) deep += "]}";
  write("gen/deep.json", deep);
  auto errors = eng::check_asset_file("gen/deep.json");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("nested deeper than"), std::string::npos) << errors[0];
  EXPECT_EQ(eng::load_template("gen/deep"), nullptr);
  // The same nest inside a scene has to be refused by the builder and by the loadable check alike.
  write("scenes/deep.json", R"({"objects": [)" + deep + "]}");
  eng::object root("root");
  EXPECT_FALSE(eng::build_scene("deep", root));
  EXPECT_FALSE(eng::scene_loadable("deep"));
  // Brackets inside texts are not nesting.
  write("gen/texts.json", R"({"name": ")" + std::string(5000, '[') + R"("})");
  EXPECT_TRUE(eng::check_asset_file("gen/texts.json").empty());
}

TEST_F(generated_assets, a_scene_that_cannot_load_leaves_the_running_scene_in_place) {
  write("scenes/one.json", R"({"objects": [{"name": "kept"}]})");
  write("scenes/broken.json", R"({"objects": [)");
  // The builder creates objects under the root it is given; the probe gets just the name and
  // answers whether that scene can load.
  rt.set_scene_builder([](const std::string& name, eng::object& root) { return eng::build_scene(name, root); });
  rt.set_scene_probe([](const std::string& name) { return eng::scene_loadable(name); });
  ASSERT_TRUE(rt.load_scene_now("one"));
  // "nope" has no file and "broken" has cut-off JSON. After either failure the old object and the
  // old scene name must both still be there.
  for (const char* bad : {"nope", "broken"}) {
    EXPECT_FALSE(rt.load_scene_now(bad)) << bad;
    EXPECT_NE(rt.find("kept"), nullptr) << bad;
    EXPECT_EQ(rt.scene_name(), "one");
  }
}

TEST_F(assets, a_broken_template_logs_and_the_game_carries_on) {
  EXPECT_EQ(eng::load_template("bad/not_json"), nullptr);
  EXPECT_TRUE(logged("bad/not_json.json: not valid JSON"));
  EXPECT_EQ(eng::load_template("no/such/template"), nullptr);
  // Template names are relative to the asset root, and one that climbs out of it yields null.
  EXPECT_EQ(eng::load_template("../outside"), nullptr);
}

TEST_F(assets, scenes_resolve_references_and_nested_templates) {
  ASSERT_TRUE(rt.load_scene_now("tiny"));
  eng::object* fx = rt.find("fx");
  ASSERT_NE(fx, nullptr);
  // The reference must point at the child object living in this scene, hence the comparison with
  // what find returns.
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
  // The pool counts instances per template, so the template pointer serves as the key for
  // lent_count and free_count below.
  eng::object* a = pool.take(spark, {1, 2, 3}, eng::quat_identity);
  EXPECT_TRUE(a->active_in_hierarchy());
  EXPECT_FLOAT_EQ(a->position().y, 2);
  // 0.95 s and then 1.05 s bracket a lifetime of about one second, leaving room for whole frames
  // on either side.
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
  // The timer of the life cut short at 0.5 s would have fired about 0.5 s into this one. Being
  // active at 0.9 s and gone at 1.05 s shows that only the new timer counts.
  seconds(0.9);
  EXPECT_TRUE(a->active_in_hierarchy());  // the old timer died with the early return
  seconds(0.15);
  EXPECT_FALSE(a->active_in_hierarchy());
}

TEST_F(assets, effect_timer_stands_still_while_paused_and_can_be_off) {
  auto& pool = eng::object_pool::get();
  eng::object* a = pool.take(eng::load_template("fx/spark"), {}, eng::quat_identity);
  eng::object* b = pool.take(eng::load_template("fx/forever"), {}, eng::quat_identity);
  // Five seconds of frames at scale 0 are far more than the spark's lifetime, yet use up none of
  // it; the full 1.05 s is needed afterwards.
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
  // The name filter is needed because seg has other direct children, such as holder.
  for (std::size_t i = 0; i < seg->child_count(); ++i)
    if (seg->child(i)->name() == "column") beside.push_back(seg->child(i));
  for (std::size_t i = 0; i < holder->child_count(); ++i) in_holder.push_back(holder->child(i));
  // The target itself is a child of the same parent, so here too the name tells the spawned object
  // apart.
  for (std::size_t i = 0; i < inner->parent()->child_count(); ++i)
    if (inner->parent()->child(i)->name() == "column") in_other.push_back(inner->parent()->child(i));
  ASSERT_EQ(beside.size(), 1u);
  EXPECT_FLOAT_EQ(beside[0]->position().x, 1);
  EXPECT_NEAR(beside[0]->euler().y, 45, 1e-3);
  // Clone under "holder" plus the pooled instance that names both parent and target.
  ASSERT_EQ(in_holder.size(), 2u);
  // Index 1 relies on child order: the clone comes first and the pooled instance second.
  EXPECT_NEAR(in_holder[1]->euler().y, 90, 1e-3);  // pooled: the marker's rotation
  EXPECT_NEAR(in_holder[1]->position().x, 3, 1e-5);
  // Target only: under the target's parent.
  ASSERT_EQ(in_other.size(), 1u);
  EXPECT_NEAR(in_other[0]->position().x, 4, 1e-5);
}

}  // namespace
