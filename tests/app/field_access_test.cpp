// Generic field access: conversions of every field kind, members of objects, member paths.
#include <gtest/gtest.h>

#include <memory>

#include "app/shared_objects.h"
#include "engine/core/field_access.h"
#include "engine/core/shared_objects.h"
#include "engine/core/singletons.h"
#include "engine/render/world_bend.h"
#include "tests/app/probe_scene.h"

namespace probe_test {
namespace {

using eng::value;
using list = eng::value::list;

// Checks reading, writing and calling members by name, from single members of one object
// (get_member, set_member, call_member, dump_object) up to whole path expressions (access_get,
// access_set, access_call). The fixture's scene has an object rig with children a and b, c below
// b, and a separate object other; probe is the component on rig, also reached as "@probe", and its
// buddy sits on other. Many tests walk a table of cases in one loop. Writes are confirmed by
// reading the member back or by looking at the C++ field, so both directions must agree.
class field_access : public probe_scene {};

TEST_F(field_access, reads_every_field_kind_as_its_value) {
  // Stored as a quaternion but expected below as degrees: rotations are read and written as Euler
  // angles.
  probe->spin = eng::euler_to_quat({0, 90, 0});
  // References read as paths: buddy refers to a component, yet gives the path of the object that
  // carries it. An enum gives its index together with its name, and an unset template gives the
  // empty value.
  struct read_case {
    const char* member;
    value expected;
  } cases[] = {
      {"count", value(3)},
      {"speed", value(1.5)},
      {"ratio", value(0.25)},
      {"flag", value(false)},
      {"label", value("probe")},
      {"size", value(list{value(2.0), value(3.0)})},
      {"offset", value(eng::vec3(1, 2, 3))},
      {"spin", value(eng::vec3(0, 90, 0))},
      {"tint", value(eng::color{1, 0.5f, 0, 1})},
      {"feeling", value(value::enum_value{0, "calm"})},
      {"target", value(value::object_path{"rig/b"})},
      {"buddy", value(value::object_path{"other"})},
      {"numbers", value(list{value(10), value(20), value(30)})},
      {"items", value(list{value(value::object_path{"rig/a"}), value(value::object_path{"rig/b"})})},
      {"shape", value()},
      {"summary", value("probe:3")},
      {"mood_now", value(value::enum_value{0, "calm"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.member);
    auto v = eng::get_member(*probe->owner(), c.member);
    // Stops before the optional is dereferenced when the member is not found.
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(*v, c.expected);
  }
}

TEST_F(field_access, writes_convert_or_refuse) {
  struct write_case {
    // A member appears in several rows, and the rows run in order on the same probe without a
    // reset. Each row must therefore stand on its own and not rely on the starting value.
    const char* member;
    // Numbers convert when nothing is lost: an int field takes 7.0 and "8" but neither 7.5 nor
    // 5000000000, which is past the 32-bit limit of 2147483647. In "#ff000080" the last pair is
    // alpha, 0x80 = 128, hence 128 / 255; a colour list of three numbers gets alpha 1.
    value in;
    // Lists are refused as a whole when the length or one element does not fit. An enum takes a
    // name or an index, and 3 is refused because the values end at 2. A reference must lead to an
    // existing object, and buddy also needs the right component on it; the empty value clears a
    // reference.
    bool ok;
    value read_back;  // ignored when the write is refused
  } cases[] = {
      {"count", value(7), true, value(7)},
      {"count", value(7.0), true, value(7)},
      {"count", value("8"), true, value(8)},
      {"count", value(7.5), false, {}},
      {"count", value("many"), false, {}},
      {"count", value(std::int64_t{5000000000}), false, {}},
      {"speed", value(2), true, value(2.0)},
      {"speed", value(true), false, {}},
      {"flag", value(true), true, value(true)},
      {"flag", value(1), true, value(true)},
      {"flag", value("false"), true, value(false)},
      {"flag", value("yes"), false, {}},
      {"label", value("hi there"), true, value("hi there")},
      {"label", value(42), true, value("42")},
      {"offset", value(list{value(4), value(5.5), value(-6)}), true, value(eng::vec3(4, 5.5f, -6))},
      {"offset", value(list{value(1), value(2)}), false, {}},
      {"offset", value(list{value("a"), value(2), value(3)}), false, {}},
      {"size", value(list{value(8), value(9)}), true, value(list{value(8.0), value(9.0)})},
      {"spin", value(list{value(0), value(45), value(0)}), true, value(eng::vec3(0, 45, 0))},
      {"tint", value("#ff000080"), true, value(eng::color{1, 0, 0, 128 / 255.0f})},
      {"tint", value(list{value(0), value(1), value(0)}), true, value(eng::color{0, 1, 0, 1})},
      {"tint", value("red"), false, {}},
      {"feeling", value("happy"), true, value(value::enum_value{2, "happy"})},
      {"feeling", value(1), true, value(value::enum_value{1, "angry"})},
      {"feeling", value(3), false, {}},
      {"feeling", value("sad"), false, {}},
      {"target", value("rig/a"), true, value(value::object_path{"rig/a"})},
      {"target", value("@probe/b/c"), true, value(value::object_path{"rig/b/c"})},
      {"target", value(), true, value()},
      {"target", value("no/such"), false, {}},
      {"buddy", value("@probe"), true, value(value::object_path{"rig"})},
      {"buddy", value("rig/a"), false, {}},  // no app_probe there
      {"numbers", value(list{value(1), value(2)}), true, value(list{value(1), value(2)})},
      {"numbers", value(list{value(1), value("x")}), false, {}},
      {"items", value(list{value("other")}), true, value(list{value(value::object_path{"other"})})},
      {"shape", value("no/template"), false, {}},
      {"shape", value(), true, value()},
      {"doubled", value(10), true, value(10)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.member) + " <- " + c.in.as_text());
    EXPECT_EQ(eng::set_member(*probe->owner(), c.member, c.in), c.ok);
    if (c.ok) {
      EXPECT_EQ(eng::get_member(*probe->owner(), c.member), c.read_back);
    }
  }
  EXPECT_FALSE(eng::set_member(*probe->owner(), "summary", value("x")));  // read-only property
  EXPECT_FALSE(eng::set_member(*probe->owner(), "nothing", value(1)));
}

TEST_F(field_access, template_fields_take_an_asset_path_through_the_lookup) {
  // Static so that the lambda can name it without a capture, and so that it outlives the fixture's
  // probe, which keeps a pointer to it after the test body ends.
  static eng::object proto("proto");
  eng::set_template_lookup([](std::string_view p) {
    return p == "shape/box" ? eng::template_ref{"shape/box", &proto} : eng::template_ref{std::string(p), nullptr};
  });
  EXPECT_TRUE(eng::set_member(*probe->owner(), "shape", value("shape/box")));
  EXPECT_EQ(probe->shape.proto, &proto);
  EXPECT_EQ(eng::get_member(*probe->owner(), "shape"), value("shape/box"));
  // The lookup answers an unknown path with a null prototype, and that makes the write fail.
  EXPECT_FALSE(eng::set_member(*probe->owner(), "shape", value("shape/none")));
  // The lookup is set through a free function and not on the fixture, so it has to be cleared or
  // later tests would still see it.
  eng::set_template_lookup(nullptr);
}

TEST_F(field_access, built_ins_win_over_component_fields_and_the_singleton_is_searched_first) {
  eng::object& rig = *probe->owner();
  // The tag belongs to the object itself, and both spellings of the path must return it.
  rig.set_tag("rigged");
  EXPECT_EQ(eng::get_member(rig, "tag"), value("rigged"));
  EXPECT_EQ(eng::access_get("@probe.tag").v, value("rigged"));
  // A second probe on the same object: plain paths find the first component, "@probe" the singleton.
  auto* second = rig.add_component<app_probe>();
  second->label = "second";
  // Moves the name "probe" from the first component to the second. The plain path still finds the
  // first one, so the two lookups below must differ.
  eng::set_singleton("probe", second);
  EXPECT_EQ(eng::access_get("rig.label").v, value("probe"));
  EXPECT_EQ(eng::access_get("@probe.label").v, value("second"));
}

TEST_F(field_access, built_in_members_read_and_write) {
  // position is in world space. rig has neither offset nor turn at this point, so the local
  // position comes out the same.
  EXPECT_TRUE(eng::access_set("rig/a.position", value(eng::vec3(0, 2, 0))).ok);
  EXPECT_EQ(eng::access_get("rig/a.local_position").v, value(eng::vec3(0, 2, 0)));
  // rig has no parent, so its local rotation is also its world rotation.
  EXPECT_TRUE(eng::access_set("rig.local_euler", value(list{value(0), value(90), value(0)})).ok);
  EXPECT_EQ(eng::access_get("rig.euler").v, value(eng::vec3(0, 90, 0)));
  EXPECT_TRUE(eng::access_set("rig/b.active", value(false)).ok);
  // Switching b off leaves the flag of its child c on; just the value worked out through the
  // parents turns false.
  EXPECT_EQ(eng::access_get("rig/b/c.active").v, value(true));
  EXPECT_EQ(eng::access_get("rig/b/c.active_in_hierarchy").v, value(false));
  EXPECT_EQ(eng::access_get("rig.parent").v, value());
  EXPECT_EQ(eng::access_get("rig/b/c.parent").v, value(value::object_path{"rig/b"}));
  // Setting parent moves the object in the tree, so its path changes from rig/b/c to other/c.
  EXPECT_TRUE(eng::access_set("rig/b/c.parent", value("other")).ok);
  EXPECT_NE(rt.find("other/c"), nullptr);
  EXPECT_FALSE(eng::access_set("rig.parent", value("rig/a")).ok);  // below itself
  EXPECT_FALSE(eng::access_set("rig.layer", value(32)).ok);
  // This value follows from the flags along the parent chain, so it can be read but not set.
  EXPECT_FALSE(eng::access_set("rig.active_in_hierarchy", value(true)).ok);
  EXPECT_FALSE(eng::access_set("rig.children", value(list{})).ok);
}

TEST_F(field_access, member_paths_index_and_follow) {
  // A slash steps to a child and a dot to a member. "@probe.items[1].children[0].name" goes from
  // items[1], which is rig/b, to its first child rig/b/c and then to the name "c". A path with no
  // member gives the object itself. len counts list elements or characters: "probe" has 5.
  struct path_case {
    const char* expr;
    value expected;
  } cases[] = {
      {"@probe.numbers[1]", value(20)},
      {"@probe.items[0].position", value(eng::vec3(1, 0, 0))},
      {"@probe.items[1].children[0]", value(value::object_path{"rig/b/c"})},
      {"@probe.items[1].children[0].name", value("c")},
      {"@probe.target.name", value("b")},
      {"@probe.buddy.label", value("other")},  // a component reference follows to its object
      {"@probe.buddy.tag", value("second")},
      {"rig/b/c.parent.parent.name", value("rig")},
      {"@probe/b/c.name", value("c")},
      {"len(@probe.numbers)", value(3)},
      {"len(rig.children)", value(2)},
      {"len(@probe.label)", value(5)},
      {"rig/b", value(value::object_path{"rig/b"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expr);
    eng::access_result r = eng::access_get(c.expr);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.v, c.expected);
  }
  // Checked on the C++ field, since the write must reach the element in the component and not a
  // copy made while following the path.
  EXPECT_TRUE(eng::access_set("@probe.numbers[2]", value(99)).ok);
  EXPECT_EQ(probe->numbers[2], 99);
  // Renames rig/a through a reference to it; the scene must then find it under the new name.
  EXPECT_TRUE(eng::access_set("@probe.items[0].name", value("renamed")).ok);
  EXPECT_NE(rt.find("rig/renamed"), nullptr);
  EXPECT_TRUE(eng::access_set("@probe.buddy.count", value(12)).ok);
  EXPECT_EQ(probe->buddy->count, 12);
}

TEST_F(field_access, bad_paths_say_what_is_wrong) {
  // Each message must name the step that failed, not merely say that the path is wrong. numbers
  // holds three elements, so index 3 is the first one out of range.
  struct bad_case {
    const char* expr;
    const char* error_part;
  } cases[] = {
      {"nowhere.count", "unknown path 'nowhere'"},
      {"@nobody.count", "unknown path '@nobody'"},
      {"rig.nothing", "unknown field 'nothing' on 'rig'"},
      {"@probe.numbers[3]", "index out of range"},
      {"@probe.count[0]", "not a list"},
      {"@probe.count.x", "not an object"},
      {"@probe.bump", "is an operation"},
      {"@probe.numbers[x]", "bad index"},
      {"rig..name", "empty member name"},
      {"len(@probe.count)", "not a list"},
      {"", "empty path"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expr);
    eng::access_result r = eng::access_get(c.expr);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find(c.error_part), std::string::npos) << r.error;
  }
  // Writing and calling have failures of their own, which reading cannot produce.
  EXPECT_NE(eng::access_set("@probe.summary", value("x")).error.find("read-only"), std::string::npos);
  EXPECT_NE(eng::access_set("@probe.count", value("lots")).error.find("cannot set"), std::string::npos);
  EXPECT_NE(eng::access_call("@probe.nothing", {}).error.find("unknown operation"), std::string::npos);
}

TEST_F(field_access, operations_run_with_converted_arguments) {
  // count starts at 3, so 7 shows that bump received the 4.
  EXPECT_TRUE(eng::access_call("@probe.bump", {value(4)}).ok);
  EXPECT_EQ(probe->count, 7);
  // The text "3" is converted to the number the operation takes, as a field write would do.
  EXPECT_EQ(eng::access_call("@probe.sum", {value(2), value("3")}).v, value(5));
  EXPECT_TRUE(eng::access_call("@probe.feel", {value("angry")}).ok);
  EXPECT_EQ(probe->feeling, mood::angry);
  EXPECT_TRUE(eng::access_call("@probe.buddy.reset", {}).ok);  // on a followed object
  EXPECT_EQ(probe->buddy->count, 0);
  // An absent result means there is no such operation.
  EXPECT_EQ(eng::call_member(*probe->owner(), "count", {}), std::nullopt);  // a field is no operation
}

TEST_F(field_access, object_names_may_hold_dots) {
  // With a dot in the name, the path cannot simply be cut at its first dot: "rig/1.2.name" must
  // split into the object rig/1.2 and the member name.
  rt.find("rig/b")->set_name("1.2");
  EXPECT_EQ(eng::access_get("rig/1.2.name").v, value("1.2"));
  EXPECT_EQ(eng::access_get("rig/1.2/c.parent").v, value(value::object_path{"rig/1.2"}));
}

TEST_F(field_access, a_dump_holds_built_ins_and_every_component_member) {
  eng::object_dump d = eng::dump_object(*probe->owner());
  EXPECT_EQ(d.path, "rig");
  // The exact count has to be changed along with the set of built-in members, and name has to stay
  // first.
  ASSERT_EQ(d.builtins.size(), 12u);
  EXPECT_EQ(d.builtins[0], (std::pair<std::string, value>{"name", value("rig")}));
  ASSERT_EQ(d.components.size(), 1u);
  EXPECT_EQ(d.components[0].type, "app_probe");
  // The property is searched for by name, so its place among the fields is left open; its value is
  // checked at the same time.
  bool has_property = false;
  for (auto& [k, v] : d.components[0].fields)
    if (k == "summary") has_property = v == value("probe:3");
  EXPECT_TRUE(has_property);
  // Compared as an ordered list, so the order of the operations counts as well.
  EXPECT_EQ(d.components[0].operations, (std::vector<std::string>{"bump", "sum", "feel", "reset"}));
}

TEST_F(field_access, paths_too_long_or_nested_too_deep_are_errors_not_overflows) {
  // This text has 30000 * 4 + 14 + 30000 = 150014 characters, so the 4096 limit must stop it
  // before anything descends into the nesting.
  std::string deep_len;
  for (int i = 0; i < 30000; ++i) deep_len += "len(";
  deep_len += "@probe.numbers";
  deep_len += std::string(30000, ')');
  std::string dotted = "@probe";
  for (int i = 0; i < 1000000; ++i) dotted += ".x";
  // Nine levels make 9 * 5 + 14 = 59 characters, far below the length limit, so this case reaches
  // the nesting limit of 8.
  std::string nine = "@probe.numbers";
  for (int i = 0; i < 9; ++i) nine = "len(" + nine + ")";
  // The last two rows are short enough to be parsed. The inner len gives a number, which the outer
  // one cannot count. The row of 3000 brackets makes 3016 characters and must fail as an index.
  struct bad_path {
    std::string expr;
    const char* error_part;
  } cases[] = {
      {deep_len, "longer than 4096"},
      {dotted, "longer than 4096"},
      {"rig/" + std::string(5000, 'a') + ".name", "longer than 4096"},
      {nine, "len() nested deeper than 8"},
      {"len(len(@probe.numbers))", "'len(@probe.numbers)' is not a list"},
      {"@probe.numbers[" + std::string(3000, '[') + "]", "bad index"},
  };
  for (const auto& c : cases) {
    // Cut to 40 characters, because a failure would otherwise print up to two million.
    SCOPED_TRACE(c.expr.substr(0, 40));
    eng::access_result r = eng::access_get(c.expr);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find(c.error_part), std::string::npos) << r.error;
    // Messages must not repeat an overlong path in full.
    EXPECT_LT(r.error.size(), 200u);
  }
  // The limit has to hold for each way in, not just for reading: setting, calling and looking up
  // an object.
  EXPECT_FALSE(eng::access_set(dotted, value(1)).ok);
  EXPECT_FALSE(eng::access_call(dotted, {}).ok);
  EXPECT_EQ(eng::access_object(dotted), nullptr);
  EXPECT_EQ(eng::access_get("len(@probe.label)").v, value(5));
}

TEST_F(field_access, same_named_siblings_are_reached_by_their_index) {
  eng::object* rig = rt.find("rig");
  // rig already has a and b, so the twins become children 2 to 4. The x of each is its index among
  // the twins, which tells them apart below.
  for (int i = 0; i < 3; ++i) rig->add_child("twin")->set_local_position({float(i), 0, 0});
  rig->add_child("odd#1")->set_local_position({9, 0, 0});  // a name that holds '#' itself
  // The bare name means the first of the twins, the same one as "#0".
  EXPECT_EQ(eng::access_get("rig/twin.local_position").v, value(eng::vec3(0, 0, 0)));
  EXPECT_EQ(eng::access_get("rig/twin#0.local_position").v, value(eng::vec3(0, 0, 0)));
  EXPECT_EQ(eng::access_get("rig/twin#2.local_position").v, value(eng::vec3(2, 0, 0)));
  EXPECT_EQ(eng::access_get("rig/odd#1.local_position").v, value(eng::vec3(9, 0, 0)));
  // Three twins end at index 2, and "x" is no number; neither may fall back to the first twin.
  EXPECT_FALSE(eng::access_get("rig/twin#3.name").ok);
  EXPECT_FALSE(eng::access_get("rig/twin#x.name").ok);
  EXPECT_TRUE(eng::access_set("@probe/twin#1.local_position", value(eng::vec3(5, 5, 5))).ok);
  // Child 3 is the second twin, after a, b and the first twin.
  EXPECT_EQ(rig->child(3)->local_position(), eng::vec3(5, 5, 5));
  // Printed paths lead back to the object they name.
  const value kids = eng::access_get("rig.children").v;
  ASSERT_EQ(kids.as_list()->size(), 6u);
  EXPECT_EQ((*kids.as_list())[3], value(value::object_path{"rig/twin#1"}));
  // Goes through each child, including the twins and the name with '#', and requires its printed
  // path to find that same object again.
  for (std::size_t i = 0; i < rig->child_count(); ++i) {
    const auto& p = std::get<value::object_path>((*kids.as_list())[i].v).path;
    EXPECT_EQ(eng::find_object(p), rig->child(i)) << p;
  }
}

TEST_F(field_access, shared_engine_objects_are_reached_as_at_names) {
  // A component that is never attached to a scene object; visit offers its field and operation
  // under the names used below.
  class shared_probe : public eng::component {
   public:
    float amount = 1;
    void visit(eng::field_visitor& v) override {
      v("amount", amount);
      v.op("twice", [this] { return amount * 2; });
    }
  };
  // Must come before the registration, to show that the name leads nowhere until then.
  EXPECT_FALSE(eng::access_get("@shared_thing.amount").ok);
  // The registry takes ownership, so later access goes through the name.
  eng::register_shared_object("shared_thing", std::make_unique<shared_probe>());
  EXPECT_EQ(eng::access_get("@shared_thing.amount").v, value(1.0));
  EXPECT_TRUE(eng::access_set("@shared_thing.amount", value(4)).ok);
  // amount was just set to 4, so twice gives 8.
  EXPECT_EQ(eng::access_call("@shared_thing.twice", {}).v, value(8.0));
  // A scene singleton of the same name comes first.
  EXPECT_EQ(eng::find_object("@probe"), probe->owner());
}

TEST_F(field_access, the_world_bend_controller_is_reached_as_at_world_bend) {
  app::register_shared_objects();
  // The integer 3 is converted for the float field, and the check on world_bend::get() shows that
  // the path reaches that same object.
  EXPECT_TRUE(eng::access_set("@world_bend.bend_z", value(3)).ok);
  EXPECT_TRUE(eng::access_set("@world_bend.pivot", value(eng::vec3(0, 0, 10))).ok);
  EXPECT_EQ(eng::world_bend::get().bend_z, 3.0f);
  EXPECT_EQ(eng::access_get("@world_bend.pivot").v, value(eng::vec3(0, 0, 10)));
  // A bend_z of 3 is enough for the world not to count as flat.
  EXPECT_EQ(eng::access_get("@world_bend.flat").v, value(false));
  // The drop grows with the square of the distance from the pivot: z 20 lies 10 beyond the pivot
  // at 10, so 0.001 * 3 * 10 * 10 = 0.3. The tolerance covers float rounding.
  EXPECT_NEAR(eng::access_call("@world_bend.drop", {value(eng::vec3(0, 0, 20))}).v.as_float(), 0.001 * 3 * 10 * 10,
              1e-5);
}

}  // namespace
}  // namespace probe_test
