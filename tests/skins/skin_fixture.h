#pragma once
// A skin table of the test's own, a fresh store, a pinned wall clock and a skin manager in a scene
// with the game and the sound stand-in.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/platform/clock.h"
#include "engine/prefs/pref_store.h"
#include "src/audio/sound_manager.h"
#include "src/game/game.h"
#include "src/skins/skin_manager.h"
#include "tests/support/runtime_fixture.h"

class skin_fixture : public runtime_fixture {
 protected:
  using sys = std::chrono::system_clock;

  skin_fixture() : store(eng::open_pref_store(":memory:")) {
    eng::set_prefs(store.get());
    eng::wall_clock::set_offset_seconds(0);
    now = sys::time_point(std::chrono::seconds(1'780'000'000));  // a fixed day in 2026
    eng::wall_clock::set_fixed_utc(now);
    dir = std::filesystem::temp_directory_path() / ("bd_skins_" + std::to_string(::getpid()) + "_" +
                                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir / "tables");
  }
  ~skin_fixture() override {
    eng::wall_clock::set_fixed_utc(std::nullopt);
    eng::wall_clock::set_offset_seconds(0);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    skin_manager::ar_skin.clear();
    eng::set_prefs(nullptr);
  }

  // Writes the table "skin" and reads it; the asset root becomes the test's folder.
  void table(const std::string& csv) {
    std::ofstream(dir / "tables" / "skin.csv") << csv;
    eng::set_asset_root(dir.string());
    skin_manager::load();
  }
  // The game, the sound stand-in and the skin manager, one frame in (the manager has started).
  void build() {
    g = rt.create("game")->add_component<game>();
    snd = rt.create("sound")->add_component<sound_manager>();
    sm = rt.create("skins")->add_component<skin_manager>();
    frames(1);
  }
  // Moves the pinned system clock by `s` seconds.
  void pass(double s) {
    now += std::chrono::duration_cast<sys::duration>(std::chrono::duration<double>(s));
    eng::wall_clock::set_fixed_utc(now);
  }
  int stored(const std::string& code) { return eng::prefs().get_int("skin_" + code, 0); }
  static double hours(eng::ticks t) { return double(t.count()) / eng::ticks_per_second / 3600; }

  std::unique_ptr<eng::pref_store> store;
  sys::time_point now;
  std::filesystem::path dir;
  game* g = nullptr;
  sound_manager* snd = nullptr;
  skin_manager* sm = nullptr;
};
