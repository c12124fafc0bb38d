// Line breaking and best fit for every language of the text table.
#include <fstream>
#include <sstream>

#include "engine/render/font.h"
#include "engine/ui/text_wrap.h"
#include "src/data/CSVReader.h"
#include "tests/ui/ui_fixture.h"

using namespace eng;

namespace {

// Every character is 10 pixels wide, a blank too.
float tens(std::string_view s) {
  float n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n * 10;
}

std::string wrapped(std::string_view s, float width) {
  std::string out;
  wrap_text(s, width, tens, out);
  return out;
}

}  // namespace

TEST(text_wrap, breaks_at_blanks_between_cjk_characters_and_inside_overlong_words) {
  struct wrap_case {
    const char* text;
    float width;
    const char* expected;
  } cases[] = {
      {"Tap to start", 60, "Tap to\nstart"},
      {"Tap to start", 120, "Tap to start"},
      {"Tap  to   start", 70, "Tap  to\nstart"},           // blanks at a break go, the others stay
      {"Watch\na video", 200, "Watch\na video"},           // written breaks stay
      {"Contre-la-montre", 50, "Contr\ne-la-\nmontr\ne"},  // a word wider than the line
      {"타임 어택", 30, "타임\n어택"},
      {"탭하여 시작", 20, "탭하\n여\n시작"},                  // an overlong Korean word breaks by syllables
      {"연결을 확인해 주세요", 80, "연결을 확인해\n주세요"},  // Korean otherwise breaks between words
      {"最高记录", 20, "最高\n记录"},
      {"ネットワーク。接続", 40, "ネット\nワーク。\n接続"},  // the prolonged sound mark and 。 never start a line
      {"新記録！", 30, "新記\n録！"},
      {"Stage 10 クリア", 80, "Stage 10\nクリア"},
  };
  for (const wrap_case& c : cases) EXPECT_EQ(wrapped(c.text, c.width), c.expected) << c.text << " in " << c.width;
}

class text_fit : public ui_fixture {
 protected:
  void SetUp() override {
    if (!font_library::get().available()) GTEST_SKIP() << "no fonts here (DejaVu Sans, WenQuanYi Micro Hei)";
  }
};

TEST_F(text_fit, every_language_of_the_table_fits_its_box_with_best_fit) {
  std::ifstream in(std::string(BD_SOURCE_ASSETS) + "/tables/localStr.csv", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  const csv_table table = CSVReader::Parse(s.str(), number_format{});
  ASSERT_GE(table.size(), 8u);  // eight languages (an empty last line adds an empty row)
  object* root = make_canvas();
  // A message box and a button label of the pop-up, and a headline.
  struct box_case {
    const char* code;
    vec2 box;
    float size, min_size;
  } boxes[] = {{"rate_message", {440, 200}, 38, 22},
               {"error_network", {440, 200}, 38, 22},
               {"watch_video", {218, 92}, 40, 20},
               {"tap_to_start", {600, 90}, 56, 28},
               {"quit_message", {440, 200}, 38, 22}};
  font_library& fonts = font_library::get();
  for (std::size_t lang = 0; lang < 8; ++lang) {
    for (const box_case& b : boxes) {
      auto cell = table[lang].find(b.code);
      ASSERT_NE(cell, table[lang].end()) << b.code;
      std::string t = cell->second.text();
      for (std::size_t p; (p = t.find("/n")) != std::string::npos;) t.replace(p, 2, "\n");
      object* o = rect(root, "t", {0.5f, 0.5f}, b.box);
      auto* tx = o->add_component<ui_text>();
      tx->text = t;
      tx->size = b.size;
      tx->min_size = b.min_size;
      tx->best_fit = true;
      tx->fit(b.box, 1);
      int w = 0, h = 0;
      fonts.measure(tx->shown_lines(), int(std::lround(tx->shown_size())), w, h);
      const std::string what = std::string(b.code) + " in language " + std::to_string(lang) + ": " + t;
      EXPECT_LE(w, b.box.x + 1) << what;
      EXPECT_LE(h, b.box.y + 1) << what;
      EXPECT_GE(tx->shown_size(), b.min_size) << what;
      rt.destroy(o);
    }
  }
}

TEST_F(text_fit, texts_are_rasterised_once_and_shared_while_shown) {
  object* root = make_canvas();
  ui_text* a = rect(root, "a", {0.5f, 0.5f}, {300, 80})->add_component<ui_text>();
  ui_text* b = rect(root, "b", {0.5f, 0.2f}, {300, 80})->add_component<ui_text>();
  a->text = b->text = "Garage 차고";
  overlay_list out;
  ui().build_draw_list(out, {720, 1280});
  const std::size_t made = text_cache::get().rasterised();
  for (int i = 0; i < 5; ++i) {
    out.clear();
    ui().build_draw_list(out, {720, 1280});
  }
  EXPECT_EQ(text_cache::get().rasterised(), made);
  ASSERT_EQ(out.quads().size(), 2u);
  EXPECT_EQ(out.quads()[0].texture, out.quads()[1].texture);
  a->text = "Garage";
  out.clear();
  ui().build_draw_list(out, {720, 1280});
  EXPECT_NE(out.quads()[0].texture, out.quads()[1].texture);
}
