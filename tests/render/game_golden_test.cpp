// The real game scene drawn headless from the start pose: what a player sees before the first press.
#include <gtest/gtest.h>

#include "engine/prefs/pref_store.h"
#include "src/game/game.h"
#include "tests/render/render_fixture.h"

namespace {

class game_golden : public render_fixture {
 protected:
  game_golden() : store(eng::open_pref_store(":memory:")) {
    eng::set_prefs(store.get());
    eng::set_asset_root(BD_SOURCE_ASSETS);
    eng::add_asset_search_root(BD_GENERATED_ASSETS);  // the segments compiled at build time
    eng::prefs().set_int("tut0clear", 1);             // the main menu, not the tutorial
  }
  ~game_golden() override { eng::set_prefs(nullptr); }

  // Loads the scene, lets it start, applies `setup`, and compares a frame with the golden image.
  template <class F>
  void shoot(const std::string& name, F setup) {
    BD_SKIP_WITHOUT_GL();
    ASSERT_TRUE(rt.load_scene_now("game"));
    // The course alone: the screens drawn over it have golden images of their own (tests/screens).
    if (eng::object* ui = rt.find("ui")) ui->set_active(false);
    frames(3);
    ASSERT_NE(game::instance, nullptr);
    setup(*game::instance);
    frames(2);
    expect_golden(name, capture(360, 640), 360, 640);
  }
  std::unique_ptr<eng::pref_store> store;
};

TEST_F(game_golden, stage_1_from_the_start_pose_in_chapter_0_colours) {
  shoot("game_stage1", [](game& g) { EXPECT_EQ(g.currentChapter(), 0); });
}

TEST_F(game_golden, a_chapter_3_stage) {
  shoot("game_stage4_chapter3", [](game& g) {
    g.changeStage(4);
    EXPECT_EQ(g.currentChapter(), 3);
  });
}

TEST_F(game_golden, camera_mode_0_bends_the_world) {
  shoot("game_stage1_bent", [](game& g) {
    eng::prefs().set_int("camMode", 0);
    g.CheckCamMode();
  });
}

}  // namespace
