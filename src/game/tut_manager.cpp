#include "src/game/tut_manager.h"

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/core/singletons.h"
#include "engine/input/input_system.h"
#include "engine/prefs/pref_store.h"
#include "src/data/pref_keys.h"
#include "src/game/game.h"
#include "src/hero/hero.h"
#include "src/ui/ui_manager.h"

BD_REGISTER_COMPONENT(tut_manager);

namespace {
void open_panel(const char* path, bool open) {
  if (!ui_manager::instance) return;
  if (open)
    ui_manager::instance->open(path);
  else
    ui_manager::instance->close(path);
}
}  // namespace

tut_manager* tut_manager::instance = nullptr;
bool tut_manager::nowTut = false;

void tut_manager::on_create() {
  instance = this;
  // A tutorial that was running when the last scene went away is not running in this one.
  nowTut = false;
  eng::set_singleton("tut_manager", this);
}

void tut_manager::on_destroy() {
  if (instance != this) return;
  instance = nullptr;
  nowTut = false;
}

bool tut_manager::tut0clear() { return eng::prefs().get_int(pref_keys::tut0clear, pref_keys::tut0clear_default) == 1; }

void tut_manager::tut0() {
  // The game state first: the in-stage panel opens, the main menu closes, one revive is granted.
  if (game::instance) game::instance->set_st_game(en_game::game);
  start_routine(tutorial());
}

void tut_manager::pause() { eng::rt().time().time_scale = 0; }

void tut_manager::resume() { eng::rt().time().time_scale = 1; }

void tut_manager::coverStep() {
  if (!mouseDownStep) return;
  mouseDownStep = false;
  ++step;
}

void tut_manager::on_frame() {
  if (mouseDownStep && eng::input().pointer_pressed()) {
    mouseDownStep = false;
    ++step;
  }
}

// Runs at the end of every frame until the first step releases the hero.
eng::routine tut_manager::tutorial() {
  nowTut = true;
  step = 0;
  open_panel("rayCover", true);
  open_panel("tut0_first", true);
  for (;;) {
    co_await eng::end_of_frame();
    // The tutorial has a single step: a step count that jumped past 1 within one frame (two presses
    // landing together) still releases the hero, rather than leaving it locked under the cover.
    if (step >= 1) {
      if (hero::instance) hero::instance->bl_moveLock = false;
      nowTut = false;
    }
    if (!nowTut) {
      open_panel("rayCover", false);
      step = 0;
      co_return;
    }
  }
}

void tut_manager::visit(eng::field_visitor& v) {
  v.prop(
      "nowTut", [] { return nowTut; }, [](bool b) { nowTut = b; });
  v("step", step);
  v("mouseDownStep", mouseDownStep);
  v.op("nextStep", [this] { nextStep(); });
  v.op("coverStep", [this] { coverStep(); });
  v.op("pause", [this] { pause(); });
  v.op("resume", [this] { resume(); });
  v.prop("tut0clear", [] { return tut0clear(); });
  v.op("tut0", [this] { tut0(); });
}
