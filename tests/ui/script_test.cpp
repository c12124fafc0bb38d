// The pop-up driven headless through a script of the real executable, as a tester would.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> run_script(const std::string& script, int& status) {
  namespace fs = std::filesystem;
  const fs::path out = fs::temp_directory_path() / ("bd_ui_script_" + std::to_string(::getpid()) + ".txt");
  const std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + std::string(BD_BUMPDRIVE_EXE) +
                          " --headless --prefs :memory: --seed 7 --script " + script + " > " + out.string() +
                          " 2>/dev/null";
  const int raw = std::system(cmd.c_str());
  status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::ifstream in(out);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  fs::remove(out);
  return lines;
}

bool has(const std::string& line, const std::string& part) { return line.find(part) != std::string::npos; }

}  // namespace

TEST(ui_script, the_pop_up_opens_in_its_forms_takes_clicks_and_hides) {
  int status = -1;
  const auto lines = run_script(std::string(BD_TEST_ASSETS) + "/ui/pop_message.script", status);
  EXPECT_EQ(status, 0);
  ASSERT_EQ(lines.size(), 11u);
  // One button: the message shows, the second button is not there and does not take the click.
  EXPECT_TRUE(has(lines[0], R"("text":"Network error")")) << lines[0];
  EXPECT_TRUE(has(lines[0], R"({"path":"ui/pop_message/pop/box/buttons/bt_0","rect":)")) << lines[0];
  EXPECT_FALSE(has(lines[0], "bt_1")) << lines[0];
  EXPECT_EQ(lines[1], R"({"click":"pop_message/pop/box/buttons/bt_1","hit":false})");
  EXPECT_EQ(lines[2], R"({"click":"pop_message/pop/box/buttons/bt_0","hit":true})");
  // Two buttons, both there.
  EXPECT_TRUE(has(lines[4], R"("text":"Yes")") && has(lines[4], R"("text":"No")")) << lines[4];
  EXPECT_EQ(lines[5], R"({"click":"pop_message/pop/box/buttons/bt_1","hit":true})");
  for (std::size_t i : {3u, 6u, 7u, 8u, 9u}) EXPECT_TRUE(has(lines[i], R"("ok":true)")) << lines[i];
  // The back key pressed the first button: nothing of the pop-up is left on the screen.
  EXPECT_FALSE(has(lines[10], "pop_message")) << lines[10];
}
