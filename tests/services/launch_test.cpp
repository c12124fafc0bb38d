// The bumpdrive executable from launch, through the splash, online and with --offline: the scripts
// tests/services/launch_online.script and launch_offline.script must pass, and the board must show
// the time the clear reported, in milliseconds.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct run_result {
  int status = -1;
  std::string out, err;
};

std::string read_all(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

run_result run(const std::string& args) {
  const fs::path dir = fs::temp_directory_path() / ("bd_launch_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string cmd = std::string("SDL_AUDIODRIVER=dummy ") + BD_BUMPDRIVE_EXE + " " + args + " > " +
                          (dir / "out").string() + " 2> " + (dir / "err").string();
  run_result r;
  const int raw = std::system(cmd.c_str());
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = read_all(dir / "out");
  r.err = read_all(dir / "err");
  fs::remove_all(dir);
  return r;
}

// A script of this folder, by full path (the test may run from any folder).
std::string script(const char* name) {
  return (fs::path(BD_SOURCE_ASSETS).parent_path() / "tests" / "services" / (std::string(name) + ".script")).string();
}

TEST(launch, online_splash_game_over_revive_by_video_clear_and_the_board_in_milliseconds) {
  const run_result r = run("--headless --splash --seed 1 --prefs :memory: --script " + script("launch_online"));
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.err.find("[splash] video end"), std::string::npos);
  EXPECT_NE(r.err.find("[ads] sdk init complete"), std::string::npos);
  // The time reported at the clear is the player's row on the board, in milliseconds.
  std::smatch m;
  ASSERT_TRUE(std::regex_search(r.out, m, std::regex(R"re("10=([0-9]+)")re"))) << r.out;
  const std::string ms = m[1];
  EXPECT_NE(r.out.find("|You|" + ms + "\""), std::string::npos) << r.out;
  // The settings' secrets never reach the output or the log.
  EXPECT_EQ(r.out.find("sdkKey"), std::string::npos);
  EXPECT_EQ(r.err.find("rewardedAdUnitId"), std::string::npos);
}

TEST(launch, offline_no_video_and_the_network_message_on_the_boards) {
  const run_result r =
      run("--headless --splash --offline --seed 3 --prefs :memory: --script " + script("launch_offline"));
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find(R"({"expect":"@game_services.failed_sign_ins >= 1","ok":true)"), std::string::npos) << r.out;
}

TEST(launch, headless_runs_without_splash_start_in_game) {
  const run_result r = run("--headless --prefs :memory: --frames 2");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err.find("video end"), std::string::npos);
}

}  // namespace
