// A stage must read at a glance in every chapter. From the colours the renderer gives the game scene
// (the chapter's lights, sky and recoloured materials, tops in full sun), the luminance contrast ratio
// of floor against void, block, red block and hero against floor, for chapters 0-4, must reach:
//   floor / void      2.0 : 1   (where the hero falls off)
//   block / floor     1.5 : 1
//   red   / floor     1.5 : 1
//   hero  / floor     1.5 : 1   (the default skin's body)
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/prefs/pref_store.h"
#include "engine/render/frame_builder.h"
#include "engine/render/lighting.h"
#include "src/game/game.h"
#include "src/hero/hero.h"
#include "tests/render/render_fixture.h"

namespace {

constexpr float min_floor_void = 2.0f, min_block = 1.5f, min_red = 1.5f, min_hero = 1.5f;

class contrast : public render_fixture {
 protected:
  contrast() : store(eng::open_pref_store(":memory:")) {
    eng::set_prefs(store.get());
    eng::set_asset_root(BD_SOURCE_ASSETS);
    eng::add_asset_search_root(BD_GENERATED_ASSETS);
    eng::prefs().set_int("tut0clear", 1);
  }
  ~contrast() override { eng::set_prefs(nullptr); }
  std::unique_ptr<eng::pref_store> store;
};

struct ratios {
  float floor_void, block, red, hero;
};

TEST_F(contrast, every_chapter_reads_floor_void_blocks_and_hero) {
  ASSERT_TRUE(rt.load_scene_now("game"));
  frames(3);
  ASSERT_NE(game::instance, nullptr);
  ASSERT_NE(hero::instance, nullptr);
  eng::renderer& r = rt.service<eng::renderer>();
  for (int chapter = 0; chapter < 5; ++chapter) {
    game::instance->changeStage(chapter + 1);
    frames(2);
    ASSERT_EQ(game::instance->currentChapter(), chapter);
    eng::null_backend none;
    r.draw_with(none, 720, 1280);
    const eng::render_frame& f = r.last_frame();
    const eng::camera_pass* pass = nullptr;
    for (const eng::camera_pass& p : f.passes)
      if (p.sky.enabled && !pass) pass = &p;
    ASSERT_NE(pass, nullptr) << "the game camera draws a sky";

    const eng::vec3 at = hero::instance->owner()->position(), up(0, 1, 0), to_eye = pass->eye - at;
    auto top = [&](const char* path) {
      const eng::material* m = eng::material::of(eng::template_at(path));
      EXPECT_NE(m, nullptr) << path;
      return m ? eng::lit_color(*m, up, to_eye, at, f) : eng::vec3(0);
    };
    const eng::vec3 floor = top("mat/floor_top");
    // The void as it shows beside the course, in the middle of the picture.
    const eng::vec3 below = eng::sky_color(pass->sky, pass->forward);
    const ratios got{eng::contrast_ratio(floor, below), eng::contrast_ratio(top("mat/block"), floor),
                     eng::contrast_ratio(top("mat/block_red"), floor),
                     eng::contrast_ratio(top("mat/skin_basic"), floor)};
    std::printf("chapter %d: floor/void %.2f  block/floor %.2f  red/floor %.2f  hero/floor %.2f\n", chapter,
                double(got.floor_void), double(got.block), double(got.red), double(got.hero));
    EXPECT_GE(got.floor_void, min_floor_void) << "chapter " << chapter;
    EXPECT_GE(got.block, min_block) << "chapter " << chapter;
    EXPECT_GE(got.red, min_red) << "chapter " << chapter;
    EXPECT_GE(got.hero, min_hero) << "chapter " << chapter;
  }
}

}  // namespace
