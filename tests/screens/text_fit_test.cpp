// Every text element of the game scene, in every language of the "localStr" table, fits its
// rectangle at the size best-fit chooses; and every visible text is a translated one, apart from the
// numbers and marks the screens write.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <regex>
#include <sstream>

#include "engine/prefs/pref_store.h"
#include "engine/render/font.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_text.h"
#include "src/data/localStr.h"
#include "src/data/local_ui_tx.h"
#include "tests/support/runtime_fixture.h"

namespace {

class text_fit : public runtime_fixture {
 protected:
  text_fit() : store(eng::open_pref_store(":memory:")) {
    eng::set_prefs(store.get());
    eng::set_asset_root(BD_SOURCE_ASSETS);
    eng::prefs().set_int("tut0clear", 1);
  }
  ~text_fit() override {
    localStr::languageNum = 1;
    eng::set_prefs(nullptr);
  }
  // Every object below `o`, itself included.
  static void each(eng::object* o, const std::function<void(eng::object*)>& fn) {
    fn(o);
    for (std::size_t i = 0; i < o->child_count(); ++i) each(o->child(i), fn);
  }
  std::unique_ptr<eng::pref_store> store;
};

TEST_F(text_fit, every_translated_text_fits_its_rectangle_in_all_eight_languages) {
  if (!eng::font_library::get().available()) GTEST_SKIP() << "no fonts on this machine";
  ASSERT_TRUE(rt.load_scene_now("game"));
  eng::object* ui = rt.find("ui");
  ASSERT_NE(ui, nullptr);
  // Show every element at once (twice: showing a screen may hide one of its own groups again).
  for (int pass = 0; pass < 2; ++pass) each(ui, [](eng::object* o) { o->set_active(true); });
  eng::ui_system::get().layout({720, 1280});

  eng::font_library& fonts = eng::font_library::get();
  // Whether the text as fitted fits a box of this size, canvas units (the canvas scale is 1 here).
  auto fits = [&](eng::ui_text& t, const eng::ui_box& b, std::string& why) {
    t.fit({b.w, b.h}, 1);
    const int px = std::max(1, int(std::lround(t.shown_size())));
    const std::string& lines = t.shown_lines();
    int n = 0, widest = 0;
    for (std::size_t s = 0; s <= lines.size(); ++n) {
      const std::size_t e = std::min(lines.find('\n', s), lines.size());
      int w = 0, h = 0;
      fonts.measure(std::string_view(lines).substr(s, e - s), px, w, h);
      widest = std::max(widest, w);
      s = e + 1;
    }
    why = std::to_string(widest) + "x" + std::to_string(n * fonts.line_height(px)) + " at " + std::to_string(px) +
          " px in " + std::to_string(int(b.w)) + "x" + std::to_string(int(b.h));
    return float(widest) <= b.w + 1 && float(n * fonts.line_height(px)) <= b.h + 1;
  };
  {  // the check itself tells a text that cannot fit
    eng::ui_text probe;
    probe.best_fit = true;
    probe.set_text("Maintenez pour tourner à droite");
    std::string why;
    EXPECT_FALSE(fits(probe, {0, 0, 60, 20}, why)) << why;
  }
  int checked = 0;
  std::ostringstream faults;
  each(ui, [&](eng::object* o) {
    auto* code = o->get_component<local_ui_tx>();
    auto* t = o->get_component<eng::ui_text>();
    auto* r = eng::ui_rect::of(o);
    if (!code || !t || !r || !o->active_in_hierarchy()) return;
    const eng::ui_box b = r->box();
    for (int lang = 0; lang < 8; ++lang) {
      localStr::languageNum = lang;
      t->set_text(localStr::getStr(code->code));
      std::string why;
      if (!fits(*t, b, why)) faults << o->path() << " '" << code->code << "' language " << lang << ": " << why << "\n";
      ++checked;
    }
  });
  EXPECT_GT(checked, 8 * 40);
  EXPECT_TRUE(faults.str().empty()) << faults.str();
}

TEST_F(text_fit, every_fixed_text_is_translated) {
  ASSERT_TRUE(rt.load_scene_now("game"));
  // What screens write themselves: numbers, times, "----", "-", the time-attack labels, ON / OFF.
  const std::regex written(R"(^$|^[0-9.\-]+$|^TIME ATTACK-[0-9]+$|^ON$|^OFF$)");
  // Wording has Latin letters or Korean, Japanese or Chinese characters (UTF-8 lead bytes E3-ED);
  // a mark such as a close cross is a picture, not a text to translate.
  auto wording = [](const std::string& t) {
    for (unsigned char c : t)
      if (std::isalpha(c) || (c >= 0xE3 && c <= 0xED)) return true;
    return false;
  };
  std::ostringstream untranslated;
  each(rt.find("ui"), [&](eng::object* o) {
    // The message pop-up writes its own texts from the table each time it opens.
    if (o->path().rfind("ui/pop_message", 0) == 0) return;
    auto* t = o->get_component<eng::ui_text>();
    if (t && !o->get_component<local_ui_tx>() && wording(t->text) && !std::regex_match(t->text, written))
      untranslated << o->path() << ": '" << t->text << "'\n";
  });
  EXPECT_TRUE(untranslated.str().empty()) << untranslated.str();
}

}  // namespace
