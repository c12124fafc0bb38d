#pragma once
// A fresh runtime per test, with the test assets as the asset root and log lines captured.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/asset_store.h"
#include "engine/assets/text_asset.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

class runtime_fixture : public ::testing::Test {
 protected:
  runtime_fixture() {
    eng::set_asset_root(BD_TEST_ASSETS);
    eng::clear_template_cache();
    rt.set_scene_builder(eng::build_scene);
    logs().clear();
    eng::set_log_sink([](std::string_view l) { logs().emplace_back(l); });
  }
  ~runtime_fixture() override { eng::set_log_sink(nullptr); }

  // Advances n frames of 1/60 s.
  void frames(int n) {
    for (int i = 0; i < n; ++i) rt.frame(1.0f / 60);
  }
  // Advances whole frames of 1/60 s until `s` seconds of real time have passed.
  void seconds(double s) { frames(int(s * 60 + 0.5)); }
  static std::vector<std::string>& logs() {
    static std::vector<std::string> l;
    return l;
  }
  bool logged(std::string_view part) const {
    for (auto& l : logs())
      if (l.find(part) != std::string::npos) return true;
    return false;
  }

  eng::runtime rt;
};
