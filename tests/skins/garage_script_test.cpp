// The garage script (tests/skins/garage.script) played by the real executable, without its screenshots:
// every expectation holds and no command is refused.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string read_all(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(garage_script, a_fresh_store_through_a_stage_skin_claimed_and_worn_to_a_time_skin_a_day_later) {
  const fs::path dir = fs::temp_directory_path() / ("bd_garage_script_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  {
    std::ifstream in(BD_SOURCE_ASSETS "/../tests/skins/garage.script");
    ASSERT_TRUE(in) << "the garage script is missing";
    std::ofstream out(dir / "garage.script");
    for (std::string line; std::getline(in, line);)
      if (line.rfind("screenshot ", 0) != 0) out << line << '\n';
  }
  const std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + std::string(BD_BUMPDRIVE_EXE) +
                          " --headless --seed 2 --script " + (dir / "garage.script").string() + " > " +
                          (dir / "out.txt").string() + " 2> " + (dir / "err.txt").string();
  const int raw = std::system(cmd.c_str());
  const std::string out = read_all(dir / "out.txt");
  fs::remove_all(dir);
  ASSERT_TRUE(WIFEXITED(raw));
  // An attempt may end in a game over and is then restarted (its wait reports ok false, and the exit
  // status is 1): only the expectations must all hold.
  EXPECT_LE(WEXITSTATUS(raw), 1) << out;
  std::istringstream lines(out);
  int expects = 0;
  for (std::string l; std::getline(lines, l);) {
    if (l.rfind(R"({"expect")", 0) != 0) continue;
    ++expects;
    EXPECT_NE(l.find(R"("ok":true)"), std::string::npos) << l;
  }
  EXPECT_GE(expects, 20);
  EXPECT_EQ(out.find(R"({"error")"), std::string::npos) << out;
  EXPECT_NE(out.find(R"({"get":"@hero/box_skin.children","value":["hero/box_skin/skin_bus"]})"), std::string::npos)
      << out;
  EXPECT_NE(out.find(R"({"click":"main/cars/scroll/content/item_bus","hit":true})"), std::string::npos) << out;
}

}  // namespace
