// Colliders and ray casts: layer masks, what a hit reports, moved and mirrored colliders, the mesh
// primitives, and colliders leaving the world with their object.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/physics/capsule_collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/raycast.h"
#include "physics_fixture.h"

namespace bd_test {
namespace {

using eng::layer_bit;
using eng::vec3;
using eng::physics::raycast;

class collider_test : public physics_test {};

TEST_F(collider_test, ray_masks_select_layers_and_report_the_body_object) {
  // Along +z from the origin: a static box on layer 3 at z = 2, then a body whose collider sits on a
  // child on layer 5 at z = 4, then a static box on layer 8 at z = 6.
  static_box("near", {0, 0, 2}, {1, 1, 0.5f}, 3);
  eng::object* car = rt.create("car");
  car->set_layer(0);
  car->set_local_position({0, 0, 4});
  static_box("hull", {0, 0, 0}, {1, 1, 0.5f}, 5, car);
  auto* rb = car->add_component<eng::rigid_body>();
  rb->set_is_kinematic(true);
  static_box("far", {0, 0, 6}, {1, 1, 0.5f}, 8);

  struct row {
    eng::layer_mask mask;
    const char* expected;  // name of the collider's object, or null for no hit
    float distance;
  };
  const row rows[] = {
      {eng::all_layers, "near", 1.75f},
      {layer_bit(5) | layer_bit(8), "hull", 3.75f},
      {layer_bit(8), "far", 5.75f},
      {layer_bit(0) | layer_bit(1), nullptr, 0},
  };
  for (const row& r : rows) {
    auto hit = raycast({0, 0, 0}, {0, 0, 2}, 10, r.mask);
    if (!r.expected) {
      EXPECT_FALSE(hit) << r.mask;
      continue;
    }
    ASSERT_TRUE(hit) << r.mask;
    EXPECT_EQ(hit->object->name(), r.expected);
    EXPECT_EQ(hit->collider, hit->object->get_component<eng::box_collider>());
    EXPECT_NEAR(hit->distance, r.distance, 1e-3f);
    EXPECT_NEAR(hit->point.z, r.distance, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1, 1e-4f);
    const bool on_body = std::string(r.expected) == "hull";
    EXPECT_EQ(hit->body, on_body ? rb : nullptr);
    EXPECT_EQ(hit->body_object, on_body ? car : nullptr);
    EXPECT_EQ(hit->hit_object(), on_body ? car : hit->object);
  }
  EXPECT_FALSE(raycast({0, 0, 0}, {0, 0, 1}, 1.5f)) << "beyond max_distance";
  EXPECT_FALSE(raycast({0, 0, 0}, {0, 0, 0}, 10)) << "no direction";
}

TEST_F(collider_test, rays_skip_triggers_unless_asked_and_never_hit_from_inside) {
  eng::object* zone = static_box("zone", {0, 0, 3}, {2, 2, 2});
  zone->get_component<eng::box_collider>()->set_is_trigger(true);
  static_box("wall", {0, 0, 6}, {2, 2, 0.5f});
  auto solid = raycast({0, 0, 0}, {0, 0, 1}, 10);
  ASSERT_TRUE(solid);
  EXPECT_EQ(solid->object->name(), "wall");
  auto with_triggers = raycast({0, 0, 0}, {0, 0, 1}, 10, eng::all_layers, true);
  ASSERT_TRUE(with_triggers);
  EXPECT_EQ(with_triggers->object->name(), "zone");
  EXPECT_NEAR(with_triggers->distance, 2, 1e-3f);
  // From inside the zone a ray meets the wall, not the zone's far side.
  auto inside = raycast({0, 0, 3}, {0, 0, 1}, 10, eng::all_layers, true);
  ASSERT_TRUE(inside);
  EXPECT_EQ(inside->object->name(), "wall");
}

TEST_F(collider_test, static_collider_moved_by_its_object_is_hit_at_its_new_place) {
  eng::object* block = static_box("block", {0, 0, 0}, {1, 1, 1});
  step();
  ASSERT_TRUE(raycast({0, 5, 0}, {0, -1, 0}, 10));
  // A tween moves the block between steps: rays see it at once, and after the next step too.
  block->set_local_position({3, -0.5f, 0});
  EXPECT_FALSE(raycast({0, 5, 0}, {0, -1, 0}, 10));
  auto hit = raycast({3, 5, 0}, {0, -1, 0}, 10);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.y, 0, 1e-3f);
  step();
  block->set_local_position({3, 0.5f, 0});
  step();
  hit = raycast({3, 5, 0}, {0, -1, 0}, 10);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.y, 1, 1e-3f);
  // A ball dropped on its new place lands on it.
  eng::object* b = ball("ball", {3, 3, 0});
  step(100);
  EXPECT_NEAR(b->position().y, 1.5f, 0.02f);
}

// Pieces moving far from every body are taken over by Bullet only when a body comes near: a ball
// thrown at a wall that kept moving while the ball was far stops at the wall where it is now, and a
// wall jumping from far away to just in front of a ball stops it too; rays see both walls all along.
TEST_F(collider_test, pieces_moved_far_from_every_body_stop_a_body_that_comes_near) {
  struct case_row {
    float speed;      // the ball's speed toward the wall, units per second
    float wall_x;     // where the wall's near face ends up
    bool jump_close;  // the wall leaves its far place for its end place in one move
  };
  for (const case_row& t : {case_row{30, 20, false}, case_row{10, 3, true}}) {
    SCOPED_TRACE(t.speed);
    eng::runtime fresh;
    std::vector<eng::object*> created;
    eng::object* b = fresh.create("ball");
    b->add_component<eng::sphere_collider>()->set_radius(0.5f);
    auto* rb = b->add_component<eng::rigid_body>();
    rb->set_use_gravity(false);
    eng::object* wall = fresh.create("wall");
    wall->set_local_position({t.wall_x + 60, 0, 0});
    wall->add_component<eng::box_collider>()->set_size({4, 4, 4});
    auto run = [&](int n) {
      for (int i = 0; i < n; ++i) fresh.frame(fresh.time().fixed_delta);
    };
    run(2);
    // The wall creeps toward its end place (as a tween moves a piece), far from the ball.
    for (int i = 0; i < 20; ++i) {
      const float x = t.jump_close ? t.wall_x + 60 - float(i) : t.wall_x + 2 + float(20 - i) * 0.01f;
      wall->set_local_position({x, float(i) * 0.001f, 0});
      run(1);
      auto hit = eng::physics::raycast({x - 5, 0, 0}, {1, 0, 0}, 10);
      ASSERT_TRUE(hit);
      EXPECT_NEAR(hit->point.x, x - 2, 1e-3f);
    }
    wall->set_local_position({t.wall_x + 2, 0.02f, 0});
    rb->set_velocity({t.speed, 0, 0});
    float farthest = 0;
    for (int i = 0; i < 200; ++i) {
      run(1);
      farthest = std::max(farthest, b->position().x);
    }
    EXPECT_LT(farthest, t.wall_x);  // its centre never reaches the face: it did not pass through
    EXPECT_LT(rb->velocity().x, 0.5f);
  }
}

// With bodies spread along the course, a piece moved far from all of them and then beside one of
// them (first, middle or last along z, reaching a little past it or short of it along z) is taken
// over by Bullet before that body reaches it.
TEST_F(collider_test, a_piece_moved_beside_one_of_many_bodies_stops_that_body) {
  struct case_row {
    int near;  // the index of the ball the wall comes to
    float dz;  // where the wall's middle stands along z from that ball, units
  };
  for (const case_row& t : {case_row{0, 1}, case_row{2, 1}, case_row{4, 1}, case_row{2, -1}, case_row{4, -1}}) {
    SCOPED_TRACE(testing::Message() << "ball " << t.near << " dz " << t.dz);
    eng::runtime fresh;
    std::vector<eng::rigid_body*> balls;
    for (int i = 0; i < 5; ++i) {
      eng::object* b = fresh.create("ball");
      b->set_local_position({0, 0, float(i) * 40});
      b->add_component<eng::sphere_collider>()->set_radius(0.5f);
      auto* rb = b->add_component<eng::rigid_body>();
      rb->set_use_gravity(false);
      balls.push_back(rb);
    }
    const float z = float(t.near) * 40 + t.dz;
    eng::object* wall = fresh.create("wall");
    wall->set_local_position({60, 0, z});
    wall->add_component<eng::box_collider>()->set_size({4, 4, 3});
    auto run = [&](int n) {
      for (int i = 0; i < n; ++i) fresh.frame(fresh.time().fixed_delta);
    };
    run(2);
    for (int i = 0; i < 10; ++i) {  // it creeps while far from every ball
      wall->set_local_position({60 - float(i), 0, z});
      run(1);
    }
    wall->set_local_position({8, 0, z});  // then stands beside one of them
    balls[std::size_t(t.near)]->set_velocity({20, 0, 0});
    float farthest = 0;
    for (int i = 0; i < 100; ++i) {
      run(1);
      farthest = std::max(farthest, balls[std::size_t(t.near)]->owner()->position().x);
    }
    EXPECT_LT(farthest, 6.0f);  // its centre never reaches the wall's face
  }
}

// Where a drawn box face point is: the box's local point through its object's world matrix, and the
// face's outward normal through the inverse transpose.
struct face_point {
  vec3 point;
  vec3 normal;
};
face_point drawn(const eng::object& o, vec3 local, vec3 local_normal) {
  const eng::mat4& m = o.world_matrix();
  const vec3 n = glm::normalize(glm::transpose(glm::inverse(glm::mat3(m))) * local_normal);
  return {vec3(m * eng::vec4(local, 1)), n};
}

TEST_F(collider_test, mirrored_parent_with_rotated_child_box_is_hit_where_it_is_drawn) {
  // As a static collider, as a kinematic body, and as a dynamic body that falls onto a floor (its pose
  // is written back through the mirror).
  floor();
  enum kind { static_piece, kinematic_piece, dynamic_piece };
  for (kind k : {static_piece, kinematic_piece, dynamic_piece}) {
    eng::object* segment = rt.create("segment");
    segment->set_local_position({10, 0, 0});
    segment->set_local_euler({0, 20, 0});
    segment->set_local_scale({-1, 1, 1});
    eng::object* piece = static_box("piece", {2, 1, 1}, {3, 0.5f, 1}, 0, segment);
    piece->set_local_euler({0, 35, 10});
    piece->get_component<eng::box_collider>()->set_center({0.5f, 0, 0});
    if (k != static_piece) piece->add_component<eng::rigid_body>()->set_is_kinematic(k == kinematic_piece);
    step(k == dynamic_piece ? 150 : 1);
    if (k == dynamic_piece) {
      EXPECT_LT(piece->position().y, 0.5f);  // it fell and lies on the floor
    }
    // Points on three faces of the drawn box (its local extent is x -1..2, y -0.25..0.25, z -0.5..0.5).
    const face_point faces[] = {drawn(*piece, {1.7f, 0.25f, 0.2f}, {0, 1, 0}),
                                drawn(*piece, {-1, 0.1f, -0.3f}, {-1, 0, 0}),
                                drawn(*piece, {1.5f, -0.1f, 0.5f}, {0, 0, 1})};
    for (const face_point& f : faces) {
      auto hit = raycast(f.point + f.normal * 0.5f, -f.normal, 1);
      ASSERT_TRUE(hit) << k;
      EXPECT_EQ(hit->object, piece);
      EXPECT_NEAR(glm::distance(hit->point, f.point), 0, 2e-3f) << k;
      EXPECT_NEAR(glm::dot(hit->normal, f.normal), 1, 1e-3f) << k;
    }
    segment->set_active(false);
  }
}

TEST_F(collider_test, clones_of_a_template_enter_the_world_and_the_template_does_not) {
  floor();
  eng::object proto("ball");
  proto.add_component<eng::sphere_collider>()->set_radius(0.25f);
  auto* proto_body = proto.add_component<eng::rigid_body>();
  proto_body->set_mass(3);
  proto_body->set_velocity({0, 0, 1});
  eng::object* a = rt.instantiate(proto, {0, 1, 0}, eng::quat_identity);
  eng::object* b = rt.instantiate(proto, {2, 1, 0}, eng::quat_identity);
  EXPECT_EQ(world().body_count(), 2u);
  EXPECT_EQ(world().collider_count(), 3u);
  step(100);
  EXPECT_NEAR(a->position().y, 0.25f, 0.01f);
  EXPECT_NEAR(b->position().y, 0.25f, 0.01f);
  EXPECT_EQ(a->get_component<eng::rigid_body>()->mass(), 3);
  EXPECT_EQ(proto.position(), vec3(0));
}

TEST_F(collider_test, mesh_and_capsule_shapes_follow_their_scale) {
  struct row {
    eng::mesh_shape mesh;
    vec3 scale;
    vec3 ray_from;
    vec3 expected;  // first hit along -y, or along -x when the ray starts to the side
  };
  const row rows[] = {
      {eng::mesh_shape::box, {2, 1, 1}, {0.9f, 5, 0}, {0.9f, 0.5f, 0}},
      {eng::mesh_shape::sphere, {2, 2, 2}, {0, 5, 0}, {0, 1, 0}},
      {eng::mesh_shape::sphere, {1, 3, 1}, {0, 5, 0}, {0, 1.5f, 0}},
      {eng::mesh_shape::cylinder, {1, 4, 1}, {0.3f, 5, 0}, {0.3f, 2, 0}},
      {eng::mesh_shape::capsule, {1, 1, 1}, {0, 5, 0}, {0, 1, 0}},
      {eng::mesh_shape::plane, {10, 1, 10}, {4, 5, 4}, {4, 0, 4}},
      {eng::mesh_shape::wedge, {1, 1, 1}, {0, 5, 0}, {0, 0, 0}},  // the ramp is halfway up in the middle
  };
  for (const row& r : rows) {
    eng::object* o = rt.create("mesh");
    o->set_local_scale(r.scale);
    o->add_component<eng::mesh_collider>()->set_mesh(r.mesh);
    auto hit = raycast(r.ray_from, {0, -1, 0}, 10);
    ASSERT_TRUE(hit) << eng::enum_name(r.mesh);
    EXPECT_NEAR(glm::distance(hit->point, r.expected), 0, 0.012f) << eng::enum_name(r.mesh);
    o->set_active(false);
  }
  eng::object* o = rt.create("capsule");
  o->set_local_scale({1, 2, 1});
  auto* cap = o->add_component<eng::capsule_collider>();
  cap->set_direction(eng::axis::y);
  cap->set_radius(0.25f);
  cap->set_height(1.5f);  // 3 units tall once scaled
  auto hit = raycast({0, 5, 0}, {0, -1, 0}, 10);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.y, 1.5f, 1e-3f);
  hit = raycast({5, 0, 0}, {-1, 0, 0}, 10);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.x, 0.25f, 1e-3f);
}

TEST_F(collider_test, deactivating_an_object_takes_its_colliders_and_body_out_at_once) {
  eng::object* group = rt.create("group");
  static_box("a", {0, 0, 0}, {1, 1, 1}, 0, group);
  eng::object* car = body_box("car", {0, 0, 5});
  car->get_component<eng::rigid_body>()->set_use_gravity(false);
  step();
  EXPECT_EQ(world().collider_count(), 2u);
  EXPECT_EQ(world().body_count(), 1u);
  group->set_active(false);
  car->set_active(false);
  EXPECT_FALSE(raycast({0, 5, 0}, {0, -1, 0}, 10));
  EXPECT_FALSE(raycast({0, 5, 5}, {0, -1, 0}, 10));
  EXPECT_EQ(world().collider_count(), 0u);
  EXPECT_EQ(world().body_count(), 0u);
  group->set_active(true);
  car->set_active(true);
  EXPECT_TRUE(raycast({0, 5, 0}, {0, -1, 0}, 10));
  EXPECT_TRUE(raycast({0, 5, 5}, {0, -1, 0}, 10));
  // Disabling one collider component works the same way; destroying goes with the end of the frame.
  group->child(0)->get_component<eng::box_collider>()->set_enabled(false);
  EXPECT_FALSE(raycast({0, 5, 0}, {0, -1, 0}, 10));
  rt.destroy(car);
  step();
  EXPECT_FALSE(raycast({0, 5, 5}, {0, -1, 0}, 10));
  EXPECT_EQ(world().body_count(), 0u);
}

}  // namespace
}  // namespace bd_test
