// Collision and trigger callbacks: one entry per entry, contact points, run-time trigger switches, and
// callbacks that deactivate or destroy objects.
#include "physics_fixture.h"

namespace bd_test {
namespace {

using eng::vec3;

class contact_test : public physics_test {};

TEST_F(contact_test, trigger_reports_one_entry_per_entry_to_both_sides_and_pushes_nothing) {
  floor();
  eng::object* zone = static_box("zone", {0, 2, 0}, {4, 1, 4});
  zone->get_component<eng::box_collider>()->set_is_trigger(true);
  auto* zone_log = zone->add_component<contact_log>();
  eng::object* b = ball("ball", {0, 5, 0});
  auto* ball_log = b->add_component<contact_log>();
  auto* rb = b->get_component<eng::rigid_body>();
  rb->set_drag(0);

  // Falling through the zone: the speed is that of a free fall all the way down to the floor.
  for (int i = 0; i < 40 && b->position().y > 1.0f; ++i) step();
  const float fallen = 5 - b->position().y;
  EXPECT_NEAR(rb->velocity().y, -std::sqrt(2 * 9.81f * fallen), 0.15f);
  step(100);
  EXPECT_NEAR(b->position().y, 0.5f, 0.02f);
  ASSERT_EQ(zone_log->entries.size(), 1u);
  ASSERT_EQ(ball_log->entries.size(), 1u);
  EXPECT_TRUE(zone_log->hits.empty());
  EXPECT_EQ(zone_log->entries[0].other, b);
  EXPECT_EQ(zone_log->entries[0].other_body, b);
  EXPECT_EQ(zone_log->entries[0].other_collider, b->get_component<eng::sphere_collider>());
  EXPECT_EQ(zone_log->entries[0].this_collider, zone->get_component<eng::box_collider>());
  EXPECT_EQ(ball_log->entries[0].other, zone);
  EXPECT_EQ(ball_log->entries[0].other_body, nullptr);
  // The ball's one collision is the floor, not the zone.
  ASSERT_EQ(ball_log->hits.size(), 1u);
  EXPECT_EQ(ball_log->hits[0].other->name(), "floor");

  // Put back above the zone, it enters once more.
  b->set_position({0, 5, 0});
  rb->set_velocity(vec3(0));
  step(80);
  EXPECT_EQ(zone_log->entries.size(), 2u);
  EXPECT_EQ(ball_log->entries.size(), 2u);
}

TEST_F(contact_test, trigger_on_a_body_reports_what_it_passes) {
  // A floating car with a long sensor below it drives into a marker: the sensor enters first.
  eng::object* marker = static_box("marker", {0, 2, 3.5f}, {1, 1, 1});
  eng::object* car = body_box("car", {0, 2, 0});
  auto* rb = car->get_component<eng::rigid_body>();
  rb->set_use_gravity(false);
  eng::object* sensor = static_box("sensor", {0, 0, 0}, {1.2f, 0.5f, 2}, 0, car);
  sensor->get_component<eng::box_collider>()->set_is_trigger(true);
  auto* car_log = car->add_component<contact_log>();
  auto* marker_log = marker->add_component<contact_log>();
  step();
  rb->set_velocity({0, 0, 3});
  step(37);
  ASSERT_EQ(car_log->entries.size(), 1u);
  EXPECT_TRUE(car_log->hits.empty());
  EXPECT_EQ(car_log->entries[0].other, marker);
  EXPECT_EQ(car_log->entries[0].this_collider->owner(), sensor);
  ASSERT_EQ(marker_log->entries.size(), 1u);
  EXPECT_EQ(marker_log->entries[0].other, sensor);
  EXPECT_EQ(marker_log->entries[0].other_body, car);
  step(10);
  ASSERT_EQ(car_log->hits.size(), 1u);
  EXPECT_EQ(car_log->hits[0].other, marker);
  EXPECT_EQ(car_log->hits[0].this_collider, car->get_component<eng::box_collider>());
  EXPECT_EQ(car_log->entries.size(), 1u);
}

TEST_F(contact_test, switching_a_collider_to_a_trigger_and_back_changes_what_collides) {
  floor();
  eng::object* shelf = static_box("shelf", {0, 1.5f, 0}, {3, 0.2f, 3});
  auto* shelf_box = shelf->get_component<eng::box_collider>();
  auto* shelf_log = shelf->add_component<contact_log>();
  eng::object* first = ball("first", {0, 3, 0});
  step(80);
  EXPECT_NEAR(first->position().y, 2.1f, 0.02f);  // resting on the shelf
  EXPECT_EQ(shelf_log->hits.size(), 1u);

  shelf_box->set_is_trigger(true);
  step(80);
  EXPECT_NEAR(first->position().y, 0.5f, 0.02f);  // fell through to the floor
  EXPECT_EQ(shelf_log->entries.size(), 1u);       // and passed the shelf as a trigger

  shelf_box->set_is_trigger(false);
  eng::object* second = ball("second", {0.2f, 3, 0});
  step(80);
  EXPECT_NEAR(second->position().y, 2.1f, 0.02f);
  EXPECT_NEAR(first->position().y, 0.5f, 0.02f);
  EXPECT_EQ(shelf_log->hits.size(), 2u);
}

TEST_F(contact_test, collision_contact_points_lie_on_the_touching_faces) {
  floor();
  eng::object* box = body_box("box", {2, 1.5f, -1});
  box->set_local_euler({0, 30, 0});
  auto* box_log = box->add_component<contact_log>();
  auto* floor_log = rt.find("floor")->add_component<contact_log>();
  step(60);
  ASSERT_EQ(box_log->hits.size(), 1u);
  ASSERT_EQ(floor_log->hits.size(), 1u);
  const eng::collision& c = box_log->hits[0];
  EXPECT_EQ(c.other->name(), "floor");
  EXPECT_EQ(c.other_collider, rt.find("floor")->get_component<eng::box_collider>());
  EXPECT_EQ(c.other_body, nullptr);
  EXPECT_EQ(c.this_collider, box->get_component<eng::box_collider>());
  EXPECT_GT(c.relative_velocity.y, 2.0f);  // the floor rises toward the falling box
  ASSERT_FALSE(c.contacts.empty());
  for (const eng::contact_point& p : c.contacts) {
    EXPECT_NEAR(p.point.y, 0, 0.02f);
    const vec3 local = box->inverse_transform_point(p.point);
    EXPECT_LE(std::fabs(local.x), 0.52f);
    EXPECT_LE(std::fabs(local.z), 0.52f);
    EXPECT_NEAR(p.normal.y, 1, 1e-3f);  // from the floor toward the box
    EXPECT_LE(p.separation, 0.01f);
  }
  const eng::collision& f = floor_log->hits[0];
  EXPECT_EQ(f.other, box);
  EXPECT_EQ(f.other_body, box);
  EXPECT_EQ(f.contacts.size(), c.contacts.size());
  EXPECT_NEAR(f.contacts[0].normal.y, -1, 1e-3f);
  EXPECT_NEAR(f.relative_velocity.y, -c.relative_velocity.y, 1e-5f);
}

// Deactivates its object and destroys the other side when its object is bumped.
struct breaker : eng::component {
  eng::runtime* rt = nullptr;
  int calls = 0;
  void on_collision(const eng::collision& c) override {
    ++calls;
    owner()->set_active(false);
    rt->destroy(c.other);
  }
};

TEST_F(contact_test, callbacks_may_deactivate_and_destroy_objects) {
  floor();
  // Two balls land on one block in the same step: the first callback deactivates the block.
  eng::object* block = static_box("block", {0, 0.5f, 0}, {3, 1, 1});
  auto* br = block->add_component<breaker>();
  br->rt = &rt;
  eng::object* a = ball("a", {-1, 2, 0});
  eng::object* b = ball("b", {1, 2, 0});
  auto* a_log = a->add_component<contact_log>();
  auto* b_log = b->add_component<contact_log>();
  step(30);
  EXPECT_EQ(br->calls, 1);
  EXPECT_FALSE(block->active_self());
  // One ball was destroyed at the end of that frame; the other fell through to the floor.
  const bool a_alive = rt.find("a") != nullptr, b_alive = rt.find("b") != nullptr;
  EXPECT_NE(a_alive, b_alive);
  step(60);
  eng::object* survivor = rt.find(a_alive ? "a" : "b");
  ASSERT_NE(survivor, nullptr);
  EXPECT_NEAR(survivor->position().y, 0.5f, 0.02f);
  (void)a_log, (void)b_log;
}

}  // namespace
}  // namespace bd_test
