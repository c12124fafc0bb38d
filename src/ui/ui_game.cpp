/*
 * Pausing works through the runtime's time scale, and each switch flips the pause control and the
 * overlay in the same call, so clock and screen change together. Calls by name come in through the
 * operations listed in visit. The app's own pause notice enters through on_app_pause and ends in
 * the same pause().
 */
#include "src/ui/ui_game.h"

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/ui/app_platform.h"
#include "src/game/game.h"
#include "src/game/tut_manager.h"
#include "src/ui/screen_calls.h"
#include "src/ui/ui_access.h"

BD_REGISTER_COMPONENT(ui_game);

void ui_game::pause() {
  if (tut_manager::nowTut) return;
  screen_calls::play_sound("pause");
  eng::rt().time().time_scale = 0;
  ui_access::set_active(gbj_pause.get(), false);
  ui_access::set_active(gbj_unPause.get(), true);
}

void ui_game::unPause() {
  screen_calls::play_sound("pause");
  eng::rt().time().time_scale = 1;
  ui_access::set_active(gbj_pause.get(), true);
  ui_access::set_active(gbj_unPause.get(), false);
}

void ui_game::reset() {
  if (game::instance) game::instance->reset();
}

void ui_game::quit() { eng::request_quit(); }

void ui_game::on_enable() {
  // Read once per enable, and without a game the objects are hidden.
  const bool on = game::instance && game::instance->bl_timeRace;
  for (auto& o : ar_timeRaceObj) ui_access::set_active(o.get(), on);
}

void ui_game::on_disable() {
  // The next attempt must not start with the game-over screen showing.
  screen_calls::close_panel("game/gameOver");
}

void ui_game::on_app_pause(bool paused) {
  // Only going to the background acts here; on return the game stays paused until unPause() runs.
  if (!paused || tut_manager::nowTut || screen_calls::panel_open("game/gameOver")) return;
  pause();
}

void ui_game::visit(eng::field_visitor& v) {
  v("ar_timeRaceObj", ar_timeRaceObj);
  v("gbj_pause", gbj_pause);
  v("gbj_unPause", gbj_unPause);
  v.op("pause", [this] { pause(); });
  v.op("unPause", [this] { unPause(); });
  v.op("reset", [this] { reset(); });
  v.op("quit", [this] { quit(); });
}
