#pragma once
// A scratch folder per test and the log lines written while it runs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"

namespace prefs_test {

// Log lines captured since the fixture started.
inline std::vector<std::string>& captured_lines() {
  static std::vector<std::string> lines;
  return lines;
}

class prefs_fixture : public testing::Test {
 protected:
  void SetUp() override {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    dir = std::filesystem::temp_directory_path() / ("bd_prefs_" + std::to_string(getpid()) + "_" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    path = (dir / "prefs.sqlite3").string();
    captured_lines().clear();
    eng::set_log_sink([](std::string_view line) { captured_lines().emplace_back(line); });
    eng::set_log_quiet(true);
  }
  void TearDown() override {
    eng::set_log_sink(nullptr);
    eng::set_log_quiet(false);
    std::filesystem::remove_all(dir);
  }
  const std::vector<std::string>& lines() const { return captured_lines(); }

  std::filesystem::path dir;  // removed after the test
  std::string path;           // a store file inside dir, not yet created
};

}  // namespace prefs_test
