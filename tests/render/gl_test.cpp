// The GL backend's pictures, checked pixel by pixel: viewports, camera order, unlit and textured
// materials, the sky laid under the smoothed picture.
#include "engine/render/texture_store.h"
#include "tests/render/render_fixture.h"

using namespace eng;

namespace {
constexpr int k_w = 64, k_h = 64;
}

class gl : public render_fixture {
 protected:
  void SetUp() override {
    if (!renderer::offscreen_available()) GTEST_SKIP() << "no GL context can be made here (llvmpipe, EGL)";
  }
};

TEST_F(gl, cameras_clear_and_draw_their_own_viewports) {
  // No edge smoothing across the viewports' seam.
  rt.service<renderer>().settings().post_aa = false;
  camera* left = add_camera({0, 0, 0}, {0, 0, 0}, {1, 0, 0, 1});
  left->viewport = {0, 0, 0.5f, 1};
  camera* right = add_camera({0, 0, 0}, {0, 0, 0}, {0, 0, 1, 1});
  right->viewport = {0.5f, 0, 0.5f, 1};
  const auto px = capture(k_w, k_h);
  ASSERT_FALSE(px.empty());
  EXPECT_EQ(pixel(px, k_w, 5, 30).r, 255);
  EXPECT_EQ(pixel(px, k_w, 5, 30).b, 0);
  EXPECT_EQ(pixel(px, k_w, 60, 30).b, 255);
  EXPECT_EQ(pixel(px, k_w, 60, 30).r, 0);
}

TEST_F(gl, a_later_camera_that_clears_depth_draws_over_the_first) {
  const template_ref white = mat({1, 1, 1, 1}, true), green = mat({0, 1, 0, 1}, true);
  mesh(mesh_kind::box, {0, 0, 3}, {4, 4, 1}, white);
  object* model = mesh(mesh_kind::sphere, {0, 0, 20}, {2, 2, 2}, green);  // behind the box
  model->set_layer(5);
  camera* main = add_camera({0, 0, 0}, {0, 0, 0}, {0, 0, 0, 1});
  main->culling_mask = ~(1 << 5);
  camera* top = add_camera({0, 0, 0}, {0, 0, 0}, {0, 0, 0, 1});
  top->depth = 1;
  top->culling_mask = 1 << 5;
  top->clear_flags = camera_clear::depth;
  const auto px = capture(k_w, k_h);
  ASSERT_FALSE(px.empty());
  const rgba mid = pixel(px, k_w, k_w / 2, k_h / 2), edge = pixel(px, k_w, 2, k_h / 2);
  EXPECT_EQ(mid.g, 255);
  EXPECT_EQ(mid.r, 0);
  EXPECT_EQ(edge.r, 255);  // the box around it
}

TEST_F(gl, unlit_and_textured_materials) {
  // An unlit quad shows its colour exactly, whatever the lights.
  mesh(mesh_kind::plane, {-1.5f, 0, 4}, {2.5f, 1, 2.5f}, mat({0.2f, 0.4f, 0.6f, 1}, true), nullptr, {-90, 0, 0});
  auto o = std::make_unique<object>("mat");
  auto* m = o->add_component<material>();
  m->unlit = true;
  m->texture = "render/checker.png";
  mesh(mesh_kind::plane, {1.5f, 0, 4}, {2.5f, 1, 2.5f}, {"test/checker", o.get()}, nullptr, {-90, 0, 0});
  add_camera({0, 0, 0}, {0, 0, 0}, {0, 0, 0, 1});
  add_sun({30, 0, 0}, {1, 0, 0, 1}, 3);
  const auto px = capture(k_w, k_h);
  ASSERT_FALSE(px.empty());
  const rgba flat = pixel(px, k_w, 14, 32);
  EXPECT_NEAR(flat.r, 51, 1);
  EXPECT_NEAR(flat.g, 102, 1);
  EXPECT_NEAR(flat.b, 153, 1);
  // The checker's light and dark squares both show on the right quad.
  int light = 0, dark = 0;
  for (int y = 24; y < 40; ++y)
    for (int x = 40; x < 58; ++x) {
      const int r = pixel(px, k_w, x, y).r;
      light += r > 180;
      dark += r < 110;
    }
  EXPECT_GT(light, 20);
  EXPECT_GT(dark, 20);
}

TEST_F(gl, the_sky_laid_under_the_smoothed_picture_matches_the_sky_drawn_behind_it) {
  // The smoothing pass lays the sky where the 3D passes left the picture transparent: through
  // translucent surfaces, and under opaque ones as much as the fog is thick. Drawn either way, the
  // picture's flat areas agree.
  add_sun({50, 30, 0}, {1, 1, 1});
  mesh(mesh_kind::box, {-2, -1, 8}, {2.5f, 2.5f, 1}, mat({0.9f, 0.2f, 0.1f, 0.5f}));  // translucent, near
  mesh(mesh_kind::box, {2, -1, 8}, {2.5f, 2.5f, 1}, mat({0.1f, 0.6f, 0.2f, 1}));      // opaque, near
  mesh(mesh_kind::box, {0, 6, 60}, {30, 8, 1}, mat({0.9f, 0.1f, 0.1f, 1}));           // opaque, in the fog
  camera* cam = add_camera({0, 0, 0}, {0, 0, 0}, {0.5f, 0.7f, 0.9f, 1});
  cam->sky = true;
  renderer& r = rt.service<renderer>();
  r.settings().post_aa = true;
  const auto laid = capture(k_w, k_h);
  ASSERT_FALSE(laid.empty());
  r.settings().post_aa = false;
  const auto drawn = capture(k_w, k_h);
  ASSERT_FALSE(drawn.empty());
  struct spot {
    int x, y;
    const char* what;
  };
  for (const spot s : {spot{32, 4, "sky above"}, spot{32, 62, "sky below"}, spot{16, 40, "translucent box"},
                       spot{48, 40, "opaque box"}, spot{32, 27, "fogged box"}}) {
    const rgba a = pixel(laid, k_w, s.x, s.y), b = pixel(drawn, k_w, s.x, s.y);
    EXPECT_NEAR(a.r, b.r, 3) << s.what;
    EXPECT_NEAR(a.g, b.g, 3) << s.what;
    EXPECT_NEAR(a.b, b.b, 3) << s.what;
  }
  // The far red box fades halfway toward the blue sky; the near ones keep their colours.
  const rgba fogged = pixel(laid, k_w, 32, 27), red = pixel(laid, k_w, 16, 40), green = pixel(laid, k_w, 48, 40);
  EXPECT_GT(fogged.b, 100) << "the fog lays the sky's blue over the far box";
  EXPECT_GT(fogged.r, fogged.b / 2) << "and leaves some of its red";
  EXPECT_GT(red.r, red.b + 40) << "the sky shows through the translucent box, which tints it red";
  EXPECT_GT(green.g, green.b + 80);
}
