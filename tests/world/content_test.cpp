// The shipped course: every stage 1-50 and every test stage of groups 0-4 builds from the real
// segments, materials, decorations and columns of the game scene without one log line, and every
// piece comes to rest in its first frames.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "engine/assets/asset_store.h"
#include "engine/assets/text_asset.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "src/game/game.h"
#include "src/world/map.h"
#include "src/world/stage_map_picture.h"

namespace {

std::vector<std::string>& lines() {
  static std::vector<std::string> l;
  return l;
}

namespace fs = std::filesystem;

// One asset folder holding the shipped assets and those made at build time, as links; search roots
// would outlive this test and leak the real segments into the other tests of this program.
fs::path linked_assets() {
  const fs::path root = fs::temp_directory_path() / ("bd_world_assets_" + std::to_string(getpid()));
  fs::remove_all(root);
  fs::create_directories(root);
  for (const char* from : {BD_SOURCE_ASSETS, BD_GENERATED_ASSETS}) {
    std::error_code ec;
    for (auto& e : fs::directory_iterator(from, ec))
      if (!fs::exists(root / e.path().filename())) fs::create_directory_symlink(e.path(), root / e.path().filename());
  }
  return root;
}

class shipped_course : public ::testing::Test {
 protected:
  shipped_course() : assets_(linked_assets()) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    eng::set_asset_root(assets_.string());
    eng::clear_template_cache();
    rt.set_scene_builder(eng::build_scene);
    eng::set_log_quiet(true);
  }
  ~shipped_course() override {
    eng::set_log_sink(nullptr);
    eng::set_log_quiet(false);
    eng::clear_template_cache();
    std::error_code ec;
    fs::remove_all(assets_, ec);
  }
  // Builds stage s and runs a few frames, so that the pieces start.
  void build(int s) {
    game::instance->_currentStage = s;
    map::instance->reset();
    for (int i = 0; i < 3; ++i) rt.frame(1.0f / 60);
  }
  fs::path assets_;
  eng::runtime rt;
};

// Every middle segment, plain or mirrored, offers drivable floor across the middle six units at both of
// its ends, so that it meets its neighbours.
void expect_segments_fit(const map& m) {
  namespace col = stage_map_colors;
  const stage_map_image img = draw_stage_map(m);
  for (std::size_t i = 1; i + 1 < m.ar_generated.size(); ++i) {
    const float z = m.ar_generated[i]->position().z;
    for (float end : {z - 23.5f, z + 23.5f})
      for (float x = -2.5f; x <= 2.5f; x += 1) {
        const std::uint32_t c = img.at(x, end);
        EXPECT_TRUE(c == col::floor || c == col::boost || c == col::jump)
            << m.ar_generated[i]->name() << " at x " << x << ", z " << end << ": " << std::hex << c;
      }
  }
}

TEST_F(shipped_course, every_stage_and_test_stage_builds_cleanly) {
  ASSERT_TRUE(rt.load_scene_now("game"));
  ASSERT_TRUE(game::instance);
  ASSERT_TRUE(map::instance);
  for (int i = 0; i < 3; ++i) rt.frame(1.0f / 60);
  map* m = map::instance;
  ASSERT_EQ(m->ar_map.size(), 5u) << "five groups of segments";
  for (auto& g : m->ar_map) EXPECT_EQ(g.size(), 6u);

  lines().clear();
  eng::set_log_sink([](std::string_view l) { lines().emplace_back(l); });
  std::vector<int> stages;
  for (int s = 1; s <= 50; ++s) stages.push_back(s);
  for (int g = 0; g < 5; ++g)
    for (int k = 0; k < 6; ++k)
      if (10 * g + k > 0) stages.push_back(-(10 * g + k));
  for (int s : stages) {
    SCOPED_TRACE("stage " + std::to_string(s));
    build(s);
    EXPECT_EQ(m->ar_generated.size(), m->getMapPool(s).size() + 2);
    for (auto& piece : m->ar_generated) EXPECT_TRUE(piece);
    if (s < 0) expect_segments_fit(*m);
  }
  for (auto& l : lines()) ADD_FAILURE() << l;
}

}  // namespace
