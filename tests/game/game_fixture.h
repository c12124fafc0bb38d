/*
 * Derived components append a short text to a shared journal; some then call the base class,
 * others stop there. The constructor installs an in-memory preference store. build() creates the
 * components, runs two frames and empties the journal, so that a test reads just the calls it
 * causes itself. A test must call build() before it uses `g` or `camera`.
 */
#pragma once
// A scene with `game` and recording stand-ins for everything it drives, sharing one journal so that
// tests can check the order of the calls.
#include <memory>
#include <string>
#include <vector>

#include "engine/prefs/pref_store.h"
#include "src/audio/sound_manager.h"
#include "src/camera/cam.h"
#include "src/camera/cam_game.h"
#include "src/game/game.h"
#include "src/game/tut_manager.h"
#include "src/hero/hero.h"
#include "src/services/service_manager.h"
#include "src/ui/ui_manager.h"
#include "src/ui/ui_stageBar.h"
#include "src/world/map.h"
#include "tests/support/runtime_fixture.h"

// A static inside an inline function is one object for the whole program, so entries outlive a
// test; the fixture's constructor clears them.
inline std::vector<std::string>& game_journal() {
  static std::vector<std::string> j;
  return j;
}
inline void note(std::string s) { game_journal().push_back(std::move(s)); }

struct rec_map : map {
  void reset() override {
    note("map.reset");
    map::reset();
  }
};
// None of these call the base, so the hero's own code for them does not run.
struct rec_hero : hero {
  void clear() override { note("hero.clear"); }
  void revive() override { note("hero.revive"); }
  void reset() override { note("hero.reset"); }
  void checkEfSetup() override { note("hero.checkEfSetup"); }
};
struct rec_cam_game : cam_game {
  void set_st_state(en_state v) override {
    // Compared before the base call, which may change the state; setting the same state again
    // leaves no entry.
    if (v != st_state()) note(std::string("cam.") + eng::enum_name(v));
    cam_game::set_st_state(v);
  }
  void reset() override {
    note("cam.reset");
    cam_game::reset();
  }
};
struct rec_ui : ui_manager {
  void open(const std::string& p) override {
    note("open " + p);
    ui_manager::open(p);
  }
  void close(const std::string& p) override {
    note("close " + p);
    ui_manager::close(p);
  }
};
struct rec_bar : ui_stageBar {
  void setup(int s) override {
    note("bar " + std::to_string(s));
    ui_stageBar::setup(s);
  }
};
struct rec_sound : sound_manager {
  void playOneShot(const std::string& n) override { note("sound " + n); }
};
struct rec_services : service_manager {
  void reportScore_timeRace(int stage) override {
    note("report " + std::to_string(stage));
    service_manager::reportScore_timeRace(stage);
  }
  void reportScore_clear() override {
    // The best stage is already raised when this runs: clearing stage 1 makes it 2, noted as 1.
    note("report clear " + std::to_string(game::instance->bestStage() - 1));
    service_manager::reportScore_clear();
  }
};
struct rec_tut : tut_manager {
  void tut0() override {
    note("tut0");
    tut_manager::tut0();
  }
};

class game_fixture : public runtime_fixture {
 protected:
  game_fixture() : store(eng::open_pref_store(":memory:")) {
    eng::set_prefs(store.get());
    game_journal().clear();
    // Both are static and would carry over from the test before.
    game::life = 0;
    game::lifeForOneTime = 1;
  }
  // Unhooks the global pointer before the `store` member it points to is destroyed.
  ~game_fixture() override { eng::set_prefs(nullptr); }

  // Builds the scene; with `start`, runs the start-up frames too.
  void build(bool start = false) {
    eng::object* o = rt.create("game");
    g = o->add_component<game>();
    g->ar_stageColor = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}, {0, 1, 1, 1}};
    g->ar_stageColor2 = g->ar_stageColor;
    g->ar_camMode_value = {{1, 0.5f, 2, 0}, {2, 0, 3, 0}, {3, 0, 4, 0}};
    o->add_component<rec_tut>();
    o->add_component<rec_services>();
    rt.create("map")->add_component<rec_map>();
    rt.create("hero")->add_component<rec_hero>();
    rt.create("cam_root")->add_component<rec_cam_game>();
    camera = rt.create("cam")->add_component<cam>();
    rt.create("ui")->add_component<rec_ui>();
    rt.create("bar")->add_component<rec_bar>();
    rt.create("sound")->add_component<rec_sound>();
    // Must be set before the frames below, because start-up enters the tutorial when the key is
    // absent.
    if (!start) eng::prefs().set_int("tut0clear", 1);
    frames(2);
    game_journal().clear();
  }
  int count(const std::string& entry) const {
    int n = 0;
    // Matches whole entries, so "report 50" does not count "report clear 50".
    for (auto& e : game_journal()) n += e == entry;
    return n;
  }
  // Drives a stage to its clear from the main menu.
  void play_and_clear() {
    g->set_st_game(en_game::game);
    g->set_st_game(en_game::clear);
  }

  std::unique_ptr<eng::pref_store> store;
  // Null until build().
  game* g = nullptr;
  cam* camera = nullptr;
};
