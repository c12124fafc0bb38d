#pragma once
// Small scenes built in code for the renderer's tests: materials made on the spot, boxes, a camera
// and a sun; captures through the offscreen GL context and comparisons with golden images.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "tests/support/runtime_fixture.h"

class render_fixture : public runtime_fixture {
 protected:
  // A material template of this colour (kept for the test's life).
  eng::template_ref mat(eng::color albedo, bool unlit = false, float shininess = 0.2f);
  // An object with a mesh renderer, under parent (null: the scene root).
  eng::object* mesh(eng::mesh_kind kind, eng::vec3 position, eng::vec3 scale, const eng::template_ref& material,
                    eng::object* parent = nullptr, eng::vec3 euler = eng::vec3(0));
  // A camera at position looking with these Euler angles.
  eng::camera* add_camera(eng::vec3 position, eng::vec3 euler, eng::color background, float fov = 60);
  // A directional light pointing with these Euler angles, and a soft ambient light.
  eng::light* add_sun(eng::vec3 euler, eng::color c, float intensity = 1);

  // The current frame as pixels; skips the test when no GL context can be made here.
  std::vector<std::uint8_t> capture(int w, int h);

  std::vector<std::unique_ptr<eng::object>> materials_;
};

// Compares pixels with tests/assets/render/golden/NAME.png; BD_UPDATE_GOLDEN=1 writes the file instead.
// Small differences are allowed: at most 0.5% of the pixels may differ by more than 24 in a channel.
void expect_golden(const std::string& name, const std::vector<std::uint8_t>& px, int w, int h);

// Pixel at (x, y) from the top left.
struct rgba {
  int r, g, b, a;
};
rgba pixel(const std::vector<std::uint8_t>& px, int w, int x, int y);

#define BD_SKIP_WITHOUT_GL()                                                                                     \
  do {                                                                                                           \
    if (!eng::renderer::offscreen_available()) GTEST_SKIP() << "no GL context can be made here (llvmpipe, EGL)"; \
  } while (0)
