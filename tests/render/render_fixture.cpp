/*
 * Builds test scenes from ordinary objects and components, then reads the drawn frame back as one
 * flat array of RGBA bytes. A test first adds its camera, lights and meshes, then captures, and
 * hands the pixels on with the same width and height, since the array does not carry its own size.
 * Materials live outside the scene: the fixture owns them and mesh renderers refer to them by
 * template_ref.
 */
#include "tests/render/render_fixture.h"

#include <cstdlib>
#include <filesystem>

#include "engine/render/png_write.h"
#include "engine/render/texture_store.h"

using namespace eng;

template_ref render_fixture::mat(color albedo, bool unlit, float shininess) {
  auto o = std::make_unique<object>("mat");
  auto* m = o->add_component<material>();
  m->albedo = albedo;
  m->unlit = unlit;
  m->shininess = shininess;
  // The reference takes the object's address before the move below; moving a unique_ptr does not
  // move the object, so the address holds as long as materials_ does. The count makes each name
  // unique: test/mat_0, then test/mat_1.
  template_ref t{"test/mat_" + std::to_string(materials_.size()), o.get()};
  materials_.push_back(std::move(o));
  return t;
}

object* render_fixture::mesh(mesh_kind kind, vec3 position, vec3 scale, const template_ref& material, object* parent,
                             vec3 euler) {
  object* o = parent ? parent->add_child("mesh") : rt.create("mesh");
  // All three are local values, so under a parent they are relative to it.
  o->set_local_position(position);
  o->set_local_scale(scale);
  o->set_local_euler(euler);
  auto* r = o->add_component<mesh_renderer>();
  r->mesh = kind;
  r->material = material;
  return o;
}

camera* render_fixture::add_camera(vec3 position, vec3 euler, color background, float fov) {
  object* o = rt.create("camera");
  o->set_position(position);
  o->set_euler(euler);
  auto* c = o->add_component<camera>();
  c->background = background;
  c->fov = fov;
  return c;
}

light* render_fixture::add_sun(vec3 euler, color c, float intensity) {
  object* o = rt.create("sun");
  o->set_euler(euler);
  auto* l = o->add_component<light>();
  l->color = c;
  l->intensity = intensity;
  // The ambient light sits on an object of its own with a fixed colour; c and intensity affect
  // only the sun, which is the light returned.
  object* a = rt.create("ambient");
  auto* amb = a->add_component<light>();
  amb->kind = light_kind::ambient;
  amb->color = {0.45f, 0.45f, 0.5f, 1};
  return l;
}

std::vector<std::uint8_t> render_fixture::capture(int w, int h) { return rt.service<renderer>().capture(w, h); }

rgba pixel(const std::vector<std::uint8_t>& px, int w, int x, int y) {
  // Rows run from the top, four bytes a pixel: with w = 64, (2, 2) starts at (2 x 64 + 2) x 4 =
  // 520. x must be below w and y below the height.
  const std::size_t i = (std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4;
  return {px[i], px[i + 1], px[i + 2], px[i + 3]};
}

void expect_golden(const std::string& name, const std::vector<std::uint8_t>& px, int w, int h) {
  // Comes before the update branch, so an empty or wrongly sized capture never replaces a golden
  // image.
  ASSERT_EQ(px.size(), std::size_t(w) * std::size_t(h) * 4);
  const std::string file = std::string(BD_TEST_ASSETS) + "/render/golden/" + name + ".png";
  const char* update = std::getenv("BD_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    ASSERT_TRUE(write_png(file, w, h, px));
    GTEST_SKIP() << "wrote " << file;
  }
  int gw = 0, gh = 0;
  std::vector<std::uint8_t> golden;
  ASSERT_TRUE(decode_image_file(file, gw, gh, golden))
      << "missing golden image " << file << " (make it with BD_UPDATE_GOLDEN=1)";
  ASSERT_EQ(gw, w);
  ASSERT_EQ(gh, h);
  std::size_t differing = 0;
  for (std::size_t i = 0; i < px.size(); i += 4) {
    int d = 0;
    // A pixel's difference is that of its worst colour channel; alpha is not compared.
    for (std::size_t c = 0; c < 3; ++c) d = std::max(d, std::abs(int(px[i + c]) - int(golden[i + c])));
    if (d > 24) ++differing;
  }
  // For 320x240 this is 76800 / 200 = 384: 384 differing pixels pass, 385 fail.
  const std::size_t allowed = std::size_t(w) * std::size_t(h) / 200;
  if (differing > allowed) {
    const std::string actual = (std::filesystem::temp_directory_path() / (name + ".actual.png")).string();
    write_png(actual, w, h, px);
    ADD_FAILURE() << name << ": " << differing << " pixels differ from the golden image (allowed " << allowed
                  << "); this frame is in " << actual;
  }
}
