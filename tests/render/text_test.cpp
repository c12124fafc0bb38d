// Texts and 2D drawing over the 3D frame.
#include "engine/render/font.h"
#include "engine/render/render_world.h"
#include "engine/ui/draw2d.h"
#include "tests/render/render_fixture.h"

using namespace eng;

namespace {

// Draws whatever the test gives it, each frame.
struct test_painter : overlay_painter {
  std::function<void(draw2d&)> fn;
  void paint(overlay_list& out, int, int) override {
    draw2d d(out);
    fn(d);
  }
};

}  // namespace

class text : public render_fixture {
 protected:
  void SetUp() override {
    if (!font_library::get().available()) GTEST_SKIP() << "no fonts here (DejaVu Sans, WenQuanYi Micro Hei)";
    render_world::get().add_painter(&painter);
  }
  void TearDown() override { render_world::get().remove_painter(&painter); }
  test_painter painter;
};

TEST_F(text, finds_latin_and_cjk_fonts_on_the_system) {
  const auto& files = font_library::get().files();
  ASSERT_GE(files.size(), 2u);
  bool latin = false, cjk = false;
  for (const auto& f : files) {
    latin |= f.find("DejaVuSans") != std::string::npos;
    cjk |= f.find("wqy-microhei") != std::string::npos;
  }
  EXPECT_TRUE(latin);
  EXPECT_TRUE(cjk);
}

TEST_F(text, measures_lines_and_falls_back_per_character) {
  int w1 = 0, h1 = 0, w2 = 0, h2 = 0, wk = 0, hk = 0;
  font_library& f = font_library::get();
  f.measure("Stage", 32, w1, h1);
  f.measure("Stage\nStage 10", 32, w2, h2);
  EXPECT_GT(w1, 40);
  EXPECT_GT(w2, w1);      // the longer second line sets the width
  EXPECT_EQ(h2, 2 * h1);  // two lines
  // Hangul has no glyphs in the Latin font: it comes from the next font, not as empty boxes.
  text_image img;
  ASSERT_TRUE(f.render("스테이지", 32, text_align::left, img));
  f.measure("스테이지", 32, wk, hk);
  EXPECT_EQ(img.width, wk);
  int covered = 0;
  for (std::size_t i = 3; i < img.rgba.size(); i += 4) covered += img.rgba[i] > 128;
  EXPECT_GT(covered, 200);
}

TEST_F(text, korean_japanese_chinese_and_latin) {
  BD_SKIP_WITHOUT_GL();
  constexpr int w = 320, h = 240;
  add_camera({0, 0, -5}, {0, 0, 0}, {0.12f, 0.14f, 0.2f, 1});
  painter.fn = [](draw2d& d) {
    d.rect({10, 10, 300, 220}, {0.2f, 0.24f, 0.34f, 1});
    text_style s;
    s.size = 26;
    d.text("Bump Drive 123", {20, 16, 280, 40}, s);
    s.tint = {1, 0.85f, 0.3f, 1};
    d.text("스테이지 클리어!", {20, 56, 280, 40}, s);
    s.tint = {0.5f, 0.9f, 1, 1};
    d.text("ステージクリア！", {20, 96, 280, 40}, s);
    s.tint = {1, 0.55f, 0.55f, 1};
    d.text("关卡完成 — 關卡", {20, 136, 280, 40}, s);
    // Two centred lines, cut by a clip rectangle through the middle of the second.
    s = {};
    s.size = 20;
    s.align = text_align::center;
    d.push_clip({10, 176, 300, 38});
    d.text("Best 12.34\nnext ▶", {10, 176, 300, 60}, s);
    d.pop_clip();
  };
  const auto px = capture(w, h);
  ASSERT_FALSE(px.empty());
  expect_golden("text_cjk", px, w, h);
}
