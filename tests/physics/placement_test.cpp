// Placing an object at a rigid frame through a kept parent frame gives the same placement, bit for
// bit, as placing it afresh: under plain, turned, scaled and mirroring parents, and after the parent
// moves or the object changes parents between two placements.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/physics/placement.h"

namespace {

bool same_bits(eng::vec3 a, eng::vec3 b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool same_bits(eng::quat a, eng::quat b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(placement, a_kept_parent_frame_places_as_a_fresh_placement_does) {
  struct case_row {
    const char* what;
    eng::vec3 parent_scale;
    eng::vec3 child_scale;
  };
  for (const case_row& t :
       {case_row{"plain", {1, 1, 1}, {1, 1, 1}}, case_row{"scaled", {2, 0.5f, 3}, {1, 1, 1}},
        case_row{"mirroring parent", {-1, 1, 1}, {1, 1, 1}}, case_row{"mirrored child", {1, 1, 1}, {1, -2, 1}}}) {
    SCOPED_TRACE(t.what);
    eng::runtime rt;
    eng::object* root = rt.create("root");
    root->set_local_position({3, -1, 7});
    root->set_local_euler({10, 35, -20});
    eng::object* parent = root->add_child("parent");
    parent->set_local_position({0.5f, 2, -4});
    parent->set_local_euler({0, -70, 5});
    parent->set_local_scale(t.parent_scale);
    eng::object* other = root->add_child("other");
    other->set_local_euler({45, 0, 0});
    eng::object* kept = parent->add_child("kept");
    eng::object* fresh = parent->add_child("fresh");
    kept->set_local_scale(t.child_scale);
    fresh->set_local_scale(t.child_scale);
    eng::parent_frame cache;
    for (int i = 0; i < 6; ++i) {
      if (i == 2) parent->set_local_position({1, 2, 3});  // the parent moves between placements
      if (i == 4) {                                       // both change parents
        kept->set_parent(other);
        fresh->set_parent(other);
      }
      const eng::pose p{{float(i), 0.25f * float(i), -1}, eng::euler_to_quat({float(i) * 17, 40, float(i) * -9})};
      eng::set_object_pose(*kept, p, cache);
      eng::set_object_pose(*fresh, p);
      EXPECT_TRUE(same_bits(kept->local_position(), fresh->local_position())) << i;
      EXPECT_TRUE(same_bits(kept->local_rotation(), fresh->local_rotation())) << i;
    }
  }
}

}  // namespace
