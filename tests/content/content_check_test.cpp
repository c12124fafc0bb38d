// Loads every template and scene the game ships and fails on any problem, naming file and field.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/asset_store.h"
#include "engine/assets/text_asset.h"
#include "engine/core/runtime.h"

namespace {

TEST(content_check, every_template_and_scene_loads_cleanly) {
  eng::set_asset_root(BD_SOURCE_ASSETS);
  eng::clear_template_cache();
  eng::runtime rt;
  std::vector<std::string> problems;
  int files = 0;
  const std::filesystem::path root(BD_SOURCE_ASSETS);
  for (auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    ++files;
    const std::string rel = std::filesystem::relative(entry.path(), root).generic_string();
    for (auto& p : eng::check_asset_file(rel)) problems.push_back(p);
  }
  EXPECT_GT(files, 0);
  for (auto& p : problems) ADD_FAILURE() << p;
}

}  // namespace
