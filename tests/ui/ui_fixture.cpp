/*
 * Gives UI tests a 720 x 1280 starting screen, short ways to build element trees, and rectangles
 * and taps in screen pixels. The builders stack: button goes through box and box through rect,
 * each adding a child to the given parent, so a tree starts from make_canvas. screen_of runs the
 * layout before it reads a rectangle, and centre_of turns that into a point for tap. Safe insets
 * outlive a fixture, so they are cleared both before and after each test.
 */
#include "tests/ui/ui_fixture.h"

#include <cstdlib>
#include <filesystem>

#include "engine/assets/asset_store.h"
#include "engine/render/png_write.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_store.h"
#include "engine/ui/ui_screen.h"

using namespace eng;

ui_fixture::ui_fixture() {
  set_safe_insets({});
  screen(720, 1280);
  ui();
}

ui_fixture::~ui_fixture() { set_safe_insets({}); }

void ui_fixture::screen(float w, float h) {
  // Input and renderer each keep a size, so both are told. The renderer takes whole pixels and
  // loses any fraction.
  eng::input().set_screen_size({w, h});
  the_renderer().set_screen_size(int(w), int(h));
}

object* ui_fixture::make_canvas(canvas_match m) {
  object* o = rt.create("ui");
  o->add_component<canvas>()->match = m;
  o->add_component<ui_rect>()->stretch();
  return o;
}

object* ui_fixture::rect(object* parent, const std::string& name, vec2 anchor, vec2 size, vec2 pos) {
  object* o = parent->add_child(name);
  o->add_component<ui_rect>()->place(anchor, size, pos);
  return o;
}

object* ui_fixture::fill(object* parent, const std::string& name) {
  object* o = parent->add_child(name);
  o->add_component<ui_rect>()->stretch();
  return o;
}

object* ui_fixture::box(object* parent, const std::string& name, vec2 anchor, vec2 size, vec2 pos, color c) {
  object* o = rect(parent, name, anchor, size, pos);
  o->add_component<image>()->tint = c;
  return o;
}

button* ui_fixture::button(object* parent, const std::string& name, vec2 anchor, vec2 size, vec2 pos) {
  return box(parent, name, anchor, size, pos)->add_component<eng::button>();
}

object* ui_fixture::load(const std::string& path) {
  const object* proto = load_template(path);
  EXPECT_NE(proto, nullptr) << path;
  // A missing template fails the test but does not stop it, so callers must expect null.
  return proto ? rt.instantiate(*proto) : nullptr;
}

screen_rect ui_fixture::screen_of(object* o) {
  ui().layout();
  const ui_rect* r = ui_rect::of(o);
  return r ? r->screen() : screen_rect{};
}

vec2 ui_fixture::centre_of(object* o) {
  const screen_rect s = screen_of(o);
  return {s.x + s.w / 2, s.y + s.h / 2};
}

void ui_fixture::tap(vec2 p, int finger) {
  input.touch_down(p, finger);
  frames(1);
  input.touch_up(finger);
  frames(1);
}

void expect_ui_golden(const std::string& name, int w, int h) {
  // The skip returns from this helper only; the calling test goes on after it.
  if (!renderer::offscreen_available()) GTEST_SKIP() << "no GL context can be made here";
  const std::vector<std::uint8_t> px = the_renderer().capture(w, h);
  ASSERT_EQ(px.size(), std::size_t(w) * std::size_t(h) * 4);
  const std::string file = std::string(BD_TEST_ASSETS) + "/ui/golden/" + name + ".png";
  if (const char* u = std::getenv("BD_UPDATE_GOLDEN"); u && std::string(u) == "1") {
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    ASSERT_TRUE(write_png(file, w, h, px));
    return;
  }
  int gw = 0, gh = 0;
  std::vector<std::uint8_t> golden;
  ASSERT_TRUE(decode_image_file(file, gw, gh, golden))
      << "no golden image " << file << " (BD_UPDATE_GOLDEN=1 makes it)";
  ASSERT_EQ(gw, w);
  ASSERT_EQ(gh, h);
  std::size_t off = 0;
  // Four bytes make a pixel; the fourth, alpha, is not compared. A pixel counts once however many
  // channels differ.
  for (std::size_t i = 0; i < px.size(); i += 4) {
    bool bad = false;
    for (int c = 0; c < 3; ++c) bad |= std::abs(int(px[i + c]) - int(golden[i + c])) > 24;
    off += bad;
  }
  // At 720 x 1280 the limit is 0.005 x 921600 = 4608 pixels.
  EXPECT_LE(double(off), 0.005 * w * h) << name << ": " << off << " pixels differ (write " << name
                                        << " again with BD_UPDATE_GOLDEN=1 after a wanted change)";
}
