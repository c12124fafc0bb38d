// The whole playthrough of tests/screens/playthrough.script, run by the real executable: every check
// of the script holds, every control it clicks takes the click, and each screen shows what a player
// expects to see on it.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>

#include "tests/screens/exe_run.h"

namespace {

namespace fs = std::filesystem;

struct screen_case {
  const char* screen;               // the log marker before the `ui` line
  std::vector<const char*> shown;   // element paths that must be listed
  std::vector<const char*> hidden;  // element paths that must not be listed
};

TEST(playthrough, launch_to_home_through_every_screen) {
  const fs::path dir = fs::temp_directory_path() / ("bd_playthrough_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string script =
      read_file_text(fs::path(BD_SOURCE_ASSETS).parent_path() / "tests/screens/playthrough.script");
  ASSERT_FALSE(script.empty());
  const exe_result r = run_bumpdrive(dir, "--seed 4", script);
  fs::remove_all(dir);
  ASSERT_EQ(r.status, 0) << r.err;

  std::map<std::string, std::string> ui_of;  // screen -> its ui line
  std::string marker;
  for (const std::string& l : r.out) {
    EXPECT_EQ(l.find(R"("ok":false)"), std::string::npos) << l;
    EXPECT_EQ(l.find(R"("error")"), std::string::npos) << l;
    // The tutorial's cover closes as the press goes down, so that one click lands on nothing.
    if (l.rfind(R"({"click")", 0) == 0 && l.find("rayCover") == std::string::npos) {
      EXPECT_NE(l.find(R"("hit":true)"), std::string::npos) << l;
    }
    std::smatch m;
    if (std::regex_match(l, m, std::regex(R"re(\{"log":"(\w+)"\})re"))) marker = m[1];
    if (l.rfind(R"({"ui")", 0) == 0) ui_of[marker] = l;
  }

  const screen_case cases[] = {
      {"tutorial", {"ui/rayCover", "ui/tut0_first/hint/hold", "ui/tut0_first/hand"}, {"ui/main/safe/tap/text"}},
      {"driving",
       {"ui/game/safe/pause", "ui/game/safe/boost", "ui/stageBar/bar_box/bar"},
       {"ui/rayCover", "ui/tut0_first/hand"}},
      {"game_over",
       {"ui/game/gameOver/card/title", "ui/game/gameOver/card/groups/s_revive/bt_revive"},
       {"ui/game/gameOver/card/groups/s_restart/restart"}},
      {"clear", {"ui/clear/safe/title", "ui/clear/safe/next"}, {"ui/game/safe/pause", "ui/clear/safe/time"}},
      {"main", {"ui/main/safe/tap/text", "ui/main/safe/bt_mode", "ui/main/safe/bt_sound"}, {"ui/clear/safe/next"}},
      {"mode",
       {"ui/main/mode/card/bt_stage", "ui/main/mode/card/box/stage_10/bt", "ui/main/mode/card/box/stage_50/bt"},
       {}},
      {"time_attack", {"ui/game/safe/timer/value", "ui/game/safe/pause"}, {"ui/main/mode/card/bt_stage"}},
      {"pause", {"ui/game/paused/card/resume", "ui/game/paused/card/home"}, {}},
      {"resume", {"ui/game/safe/pause"}, {"ui/game/paused/card/resume"}},
      {"home", {"ui/main/safe/tap/text", "ui/main/safe/best"}, {"ui/game/safe/pause"}},
      {"quit", {"ui/quit/card/title", "ui/quit/card/yes", "ui/quit/card/no"}, {}},
      {"back_from_mode", {"ui/main/safe/tap/text"}, {"ui/main/mode/card/bt_stage", "ui/quit/card/title"}},
      {"back_pauses", {"ui/game/paused/card/resume"}, {"ui/main/safe/tap/text"}},
      {"back_resumes", {"ui/game/safe/pause"}, {"ui/game/paused/card/resume"}},
  };
  for (const screen_case& c : cases) {
    ASSERT_TRUE(ui_of.count(c.screen)) << "no ui line after " << c.screen;
    const std::string& ui = ui_of[c.screen];
    for (const char* p : c.shown)
      EXPECT_NE(ui.find(std::string("\"path\":\"") + p + "\""), std::string::npos) << c.screen << " shows " << p;
    for (const char* p : c.hidden)
      EXPECT_EQ(ui.find(std::string("\"path\":\"") + p + "\""), std::string::npos) << c.screen << " hides " << p;
  }
  // Only the time-attack entry the best stage has passed is playable.
  const std::string& mode = ui_of["mode"];
  EXPECT_TRUE(std::regex_search(
      mode, std::regex(R"("path":"ui/main/mode/card/box/stage_10/bt","rect":\[[^\]]*\],"interactable":true)")));
  EXPECT_TRUE(std::regex_search(
      mode, std::regex(R"("path":"ui/main/mode/card/box/stage_20/bt","rect":\[[^\]]*\],"interactable":false)")));
}

}  // namespace

namespace {

// A desktop player ends the tutorial with a mouse click on its cover, which belongs to the UI.
TEST(playthrough, a_mouse_click_on_the_cover_ends_the_tutorial) {
  const fs::path dir = fs::temp_directory_path() / ("bd_mouse_tut_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const exe_result r = run_bumpdrive(dir, "--seed 3",
                                     "frames 10\nexpect @tut_manager.nowTut == true\nmouse_down 360 640\nframes 1\n"
                                     "expect @tut_manager.nowTut == true\nmouse_up\nframes 2\n"
                                     "expect @tut_manager.nowTut == false\nexpect @hero.bl_moveLock == false\n");
  fs::remove_all(dir);
  EXPECT_EQ(r.status, 0) << r.err;
  for (const std::string& l : r.out) EXPECT_EQ(l.find(R"("ok":false)"), std::string::npos) << l;
}

}  // namespace
