// Golden images of the main menu and of the game-over screen, drawn by the game itself with the 3D
// camera switched off, so that only the screens are compared (the course has goldens of its own).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/render/png_write.h"
#include "engine/render/texture_store.h"
#include "tests/screens/exe_run.h"

namespace {

namespace fs = std::filesystem;

class screens_golden : public ::testing::Test {
 protected:
  screens_golden() : dir(fs::temp_directory_path() / ("bd_screens_golden_" + std::to_string(::getpid()))) {
    fs::create_directories(dir);
  }
  ~screens_golden() override { fs::remove_all(dir); }

  // Takes the screenshot `name`.png after `steps` and compares it with the golden image.
  void expect_golden(const std::string& name, const std::string& steps) {
    const std::string script = "pref_set tut0clear int 1\nframes 3\nset cam_root.active false\n" + steps +
                               "frames 40\nscreenshot " + name + ".png\n";
    const exe_result r = run_bumpdrive(dir, "--seed 5 --screen 360x640", script);
    ASSERT_EQ(r.status, 0) << r.err;
    int w = 0, h = 0, gw = 0, gh = 0;
    std::vector<std::uint8_t> px, golden;
    ASSERT_TRUE(eng::decode_image_file((dir / (name + ".png")).string(), w, h, px)) << r.err;
    const std::string file = std::string(BD_TEST_ASSETS) + "/screens/golden/" + name + ".png";
    if (const char* u = std::getenv("BD_UPDATE_GOLDEN"); u && std::string(u) == "1") {
      fs::create_directories(fs::path(file).parent_path());
      fs::copy_file(dir / (name + ".png"), file, fs::copy_options::overwrite_existing);
      GTEST_SKIP() << "wrote " << file;
    }
    ASSERT_TRUE(eng::decode_image_file(file, gw, gh, golden)) << "missing " << file << " (BD_UPDATE_GOLDEN=1 makes it)";
    ASSERT_EQ(gw, w);
    ASSERT_EQ(gh, h);
    std::size_t differing = 0;
    for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
      int d = 0;
      for (std::size_t c = 0; c < 3; ++c) d = std::max(d, std::abs(int(px[i + c]) - int(golden[i + c])));
      differing += d > 24;
    }
    const std::size_t allowed = std::size_t(w) * std::size_t(h) / 200;
    if (differing > allowed) {
      const fs::path actual = fs::temp_directory_path() / (name + ".actual.png");
      fs::copy_file(dir / (name + ".png"), actual, fs::copy_options::overwrite_existing);
      ADD_FAILURE() << name << ": " << differing << " pixels differ (allowed " << allowed << "); this frame is in "
                    << actual;
    }
  }
  fs::path dir;
};

TEST_F(screens_golden, main_menu) { expect_golden("main_menu", ""); }

TEST_F(screens_golden, game_over_before_any_revive_point) {
  expect_golden("game_over", "set @game.st_game game\nset @game.st_play over\n");
}

}  // namespace
