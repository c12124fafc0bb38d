// Golden images of small scenes drawn headless through the GL backend.
#include "tests/render/render_fixture.h"

#include "engine/render/world_bend.h"

using namespace eng;

namespace {
constexpr int k_w = 180, k_h = 320;
}

class golden : public render_fixture {};

TEST_F(golden, lit_boxes_with_a_chapter_background) {
  BD_SKIP_WITHOUT_GL();
  const template_ref floor = mat({0.85f, 0.85f, 0.9f, 1});
  const template_ref red = mat({0.9f, 0.25f, 0.2f, 1}, false, 0.6f);
  const template_ref blue = mat({0.25f, 0.45f, 0.95f, 1});
  mesh(mesh_kind::box, {0, -0.5f, 10}, {8, 1, 30}, floor)->get_component<mesh_renderer>()->cast_shadow = false;
  mesh(mesh_kind::box, {-1.5f, 0.5f, 5}, {1, 1, 1}, red);
  mesh(mesh_kind::box, {1.5f, 0.5f, 8}, {1, 1, 1}, blue, nullptr, {0, 45, 0});
  mesh(mesh_kind::sphere, {0, 0.5f, 11}, {1, 1, 1}, red);
  mesh(mesh_kind::cylinder, {-2, 0.5f, 12}, {1, 1, 1}, blue);
  mesh(mesh_kind::capsule, {2.2f, 1, 13}, {1, 1, 1}, red);
  mesh(mesh_kind::wedge, {0, 0.5f, 15}, {2, 1, 2}, blue);
  add_camera({0, 4, -2}, {20, 0, 0}, {0.98f, 0.72f, 0.45f, 1});
  add_sun({45, 150, 0}, {1, 0.97f, 0.9f, 1}, 0.7f);
  const auto px = capture(k_w, k_h);
  ASSERT_FALSE(px.empty());
  expect_golden("lit_boxes", px, k_w, k_h);
}
TEST_F(golden, world_bend_curves_a_long_row) {
  BD_SKIP_WITHOUT_GL();
  const template_ref floor = mat({0.8f, 0.84f, 0.9f, 1});
  const template_ref block = mat({0.95f, 0.55f, 0.2f, 1});
  mesh(mesh_kind::box, {0, -0.5f, 60}, {10, 1, 140}, floor)->get_component<mesh_renderer>()->cast_shadow = false;
  for (int z = 4; z <= 120; z += 4)
    for (int x = -3; x <= 3; x += 3) mesh(mesh_kind::box, {float(x), 0.5f, float(z)}, {1, 1, 1}, block);
  add_camera({0, 5, -8}, {14, 0, 0}, {0.55f, 0.75f, 0.95f, 1});
  add_sun({55, 20, 0}, {1, 1, 1, 1}, 0.6f);
  // Highest row of the picture's middle column that is not sky.
  auto top_of_course = [](const std::vector<std::uint8_t>& px) {
    const rgba sky = pixel(px, k_w, 2, 2);
    for (int y = 0; y < k_h; ++y) {
      const rgba p = pixel(px, k_w, k_w / 2, y);
      if (std::abs(p.r - sky.r) + std::abs(p.g - sky.g) + std::abs(p.b - sky.b) > 12) return y;
    }
    return k_h;
  };
  const auto flat = capture(k_w, k_h);
  ASSERT_FALSE(flat.empty());
  world_bend& b = world_bend::get();
  b.bend_z = 3;
  b.bend_x = 3;
  b.pivot = {0, 0, 0};
  const auto px = capture(k_w, k_h);
  expect_golden("world_bend", px, k_w, k_h);
  // The far end of the course falls away below the horizon.
  EXPECT_GT(top_of_course(px), top_of_course(flat) + 20);
}

TEST_F(golden, mirrored_parent_draws_its_child_the_right_way_round) {
  BD_SKIP_WITHOUT_GL();
  const template_ref floor = mat({0.85f, 0.85f, 0.85f, 1});
  const template_ref red = mat({0.9f, 0.2f, 0.2f, 1});
  const template_ref green = mat({0.2f, 0.8f, 0.3f, 1});
  mesh(mesh_kind::box, {0, -0.5f, 8}, {12, 1, 20}, floor)->get_component<mesh_renderer>()->cast_shadow = false;
  // One asymmetric piece: a ramp rising toward its +x with a post on its +x end; its mirror image
  // (x scale -1) stands opposite it, so the whole picture must be symmetric about its middle.
  for (float side : {-1.0f, 1.0f}) {
    object* group = rt.create(side < 0 ? "original" : "mirrored");
    group->set_local_position({2.2f * side, 0, 6});
    group->set_local_scale({side < 0 ? 1.0f : -1.0f, 1, 1});
    mesh(mesh_kind::wedge, {0, 0.5f, 0}, {1, 1, 2.5f}, green, group, {0, 90, 0});
    mesh(mesh_kind::box, {1.6f, 1, 0}, {0.6f, 2, 0.6f}, red, group);
  }
  add_camera({0, 4, -3}, {25, 0, 0}, {0.3f, 0.3f, 0.4f, 1});
  add_sun({50, 180, 0}, {1, 1, 1, 1}, 0.7f);
  const auto px = capture(k_w, k_h);
  ASSERT_FALSE(px.empty());
  expect_golden("mirrored", px, k_w, k_h);
  int asymmetric = 0;
  for (int y = 0; y < k_h; ++y)
    for (int x = 0; x < k_w / 2; ++x) {
      const rgba a = pixel(px, k_w, x, y), b = pixel(px, k_w, k_w - 1 - x, y);
      if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 30) ++asymmetric;
    }
  EXPECT_LT(asymmetric, k_w * k_h / 200);
  // The posts stand on the outer ends: the original's at world x -0.6, its mirror image's at +0.6.
  EXPECT_LT(rt.find("original")->child(1)->position().x, 0);
  EXPECT_GT(rt.find("mirrored")->child(1)->position().x, 0);
}
