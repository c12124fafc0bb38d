#include "src/game/tut_manager.h"

#include "engine/core/component_registry.h"
#include "engine/core/singletons.h"
#include "engine/prefs/pref_store.h"
#include "src/data/pref_keys.h"
#include "src/game/game.h"
#include "src/hero/hero.h"

BD_REGISTER_COMPONENT(tut_manager);

tut_manager* tut_manager::instance = nullptr;

void tut_manager::on_create() {
  instance = this;
  eng::set_singleton("tut_manager", this);
}

void tut_manager::on_destroy() {
  if (instance == this) instance = nullptr;
}

bool tut_manager::tut0clear() { return eng::prefs().get_int(pref_keys::tut0clear, pref_keys::tut0clear_default) == 1; }

void tut_manager::tut0() {
  nowTut = true;
  if (game::instance) game::instance->set_st_game(en_game::game);
  start_routine(tutorial());
}

// Runs at the end of every frame until the first step releases the hero.
eng::routine tut_manager::tutorial() {
  nowTut = true;
  step = 0;
  for (;;) {
    co_await eng::end_of_frame();
    if (step == 1) {
      if (hero::instance) hero::instance->bl_moveLock = false;
      nowTut = false;
    }
    if (!nowTut) {
      step = 0;
      co_return;
    }
  }
}

void tut_manager::visit(eng::field_visitor& v) {
  v("nowTut", nowTut);
  v("step", step);
  v.op("nextStep", [this] { nextStep(); });
  v.prop("tut0clear", [] { return tut0clear(); });
  v.op("tut0", [this] { tut0(); });
}
