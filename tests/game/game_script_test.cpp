// The game scene driven from a script, as a tester or a bot drives it.
#include <gtest/gtest.h>

#include <sstream>

#include "app/script_runner.h"
#include "engine/prefs/pref_store.h"
#include "tests/support/runtime_fixture.h"

namespace {

// Works on the shipped assets, with preferences held in memory; the destructor unhooks the store
// before it is destroyed.
class game_script : public runtime_fixture {
 protected:
  game_script() : store(eng::open_pref_store(":memory:")) {
    eng::set_prefs(store.get());
    eng::set_asset_root(BD_SOURCE_ASSETS);
  }
  ~game_script() override { eng::set_prefs(nullptr); }
  std::unique_ptr<eng::pref_store> store;
};

TEST_F(game_script, the_scene_runs_every_transition_from_a_script) {
  ASSERT_TRUE(rt.load_scene_now("game"));
  std::ostringstream out;
  app::script_runner run(rt, out);
  // The tutorial key is set before the first frame, so start-up stays in the main state.
  // changeStage 35 makes 35 the best stage, which turns the clear into a first clear: best becomes
  // 36 and the report carries 35.
  std::istringstream script(R"(pref_set tut0clear int 1
frames 3
expect @game.st_game == main
expect @game.currentStage == 1
call @game.changeStage 35
expect @game.bestStage == 35
expect @game.currentChapter == 4
set @game.st_game game
expect @game.life == 1
set @game.st_game clear
expect @game.bestStage == 36
expect @service_manager.reports[0] == clear=35
set @game.st_play over
call @game.revive
expect @game.life == 0
set @game.st_game main
expect @game.st_play == play
call @localStr.getStr ok
expect len(@sound_manager.played) == 2
)");
  run.run(script);
  // The runner's output is printed on failure, to show which script line did not hold.
  EXPECT_EQ(run.exit_status(), 0) << out.str();
  EXPECT_NE(out.str().find(R"({"call":"@localStr.getStr","value":"OK"})"), std::string::npos) << out.str();
}

}  // namespace
