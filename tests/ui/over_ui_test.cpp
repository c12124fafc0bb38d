// A camera with over_ui draws its layer over the UI (the garage's turning models); others under it.
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "tests/ui/ui_fixture.h"

using namespace eng;

TEST_F(ui_fixture, a_camera_over_the_ui_draws_its_layer_on_top_of_a_full_screen_panel) {
  if (!renderer::offscreen_available()) GTEST_SKIP() << "no GL context can be made here";
  screen(64, 64);
  // A red unlit box on layer 9 in front of a camera that sees layer 9 only.
  auto mat_holder = std::make_unique<object>("mat");
  auto* m = mat_holder->add_component<material>();
  m->albedo = {1, 0, 0, 1};
  m->unlit = true;
  object* box = rt.create("box");
  box->set_layer(9);
  box->set_local_position({0, 0, 5});
  auto* mr = box->add_component<mesh_renderer>();
  mr->mesh = mesh_kind::box;
  mr->material = template_ref{"test/red", mat_holder.get()};
  auto* cam = rt.create("cam")->add_component<camera>();
  cam->culling_mask = 1 << 9;
  cam->clear_flags = camera_clear::depth;
  object* ui = make_canvas();
  ui->add_component<image>()->tint = {0, 0, 1, 1};  // an opaque blue panel over the whole screen
  frames(1);
  auto centre = [&] {
    const std::vector<std::uint8_t> px = the_renderer().capture(64, 64);
    const std::size_t i = (32 * 64 + 32) * 4;
    return std::array<int, 3>{px[i], px[i + 1], px[i + 2]};
  };
  EXPECT_EQ(centre(), (std::array<int, 3>{0, 0, 255}));  // under the UI: hidden
  cam->over_ui = true;
  EXPECT_EQ(centre(), (std::array<int, 3>{255, 0, 0}));  // over it: shown
}
