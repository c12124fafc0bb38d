/*
 * Sets up its objects each time it is enabled, from the game's time-race flags, so those must be
 * set before the screen is shown. Leaving goes through the game state, not through this object.
 */
#include "src/ui/ui_clear.h"

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "src/game/game.h"
#include "src/ui/ui_access.h"

BD_REGISTER_COMPONENT(ui_clear);

void ui_clear::next() {
  if (game::instance) game::instance->set_st_game(en_game::main);
}

void ui_clear::on_enable() {
  const bool race = game::instance && game::instance->bl_timeRace;
  for (auto& o : ar_timeRaceObj) ui_access::set_active(o.get(), race);
  ui_access::set_active(obj_newScore.get(), game::instance && game::instance->bl_timeRaceNewScore);
}

void ui_clear::visit(eng::field_visitor& v) {
  v("obj_newScore", obj_newScore);
  v("ar_timeRaceObj", ar_timeRaceObj);
  v.op("next", [this] { next(); });
}
