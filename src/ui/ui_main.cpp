/*
 * Every frame this looks for a press that misses the UI, which starts the game, and then matches
 * the time-attack objects to the current stage. Because of that polling, a stage changed by
 * goStage shows its objects without a separate notice. ui_mode also calls check() through the
 * static instance.
 */
#include "src/ui/ui_main.h"

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/singletons.h"
#include "engine/input/input_system.h"
#include "src/game/game.h"
#include "src/ui/screen_rules.h"
#include "src/ui/ui_access.h"
#include "src/ui/ui_pointerState.h"

BD_REGISTER_COMPONENT(ui_main);

ui_main* ui_main::instance = nullptr;

void ui_main::on_create() {
  instance = this;
  eng::set_singleton("ui_main", this);
}

void ui_main::on_destroy() {
  // If a newer menu has already taken over the pointer, destroying the old one must not clear it.
  if (instance == this) instance = nullptr;
}

void ui_main::StartGame() {
  if (game::instance) game::instance->set_st_game(en_game::game);
}

void ui_main::goStage() {
  // Text that gives no stage number leaves the current stage as it is.
  const auto n = screen_rules::stage_field_number(ui_access::text(ipf_stage.get()));
  if (n && game::instance) game::instance->changeStage(*n);
}

void ui_main::check() {
  const bool on = game::instance && game::instance->bl_timeRace;
  for (auto& o : ar_timeRaceObj) ui_access::set_active(o.get(), on);
}

void ui_main::on_frame() {
  if (eng::input().pointer_pressed() && !ui_pointerState::isPointerOnUI()) StartGame();
  check();
}

void ui_main::visit(eng::field_visitor& v) {
  v("ipf_stage", ipf_stage);
  v("ar_timeRaceObj", ar_timeRaceObj);
  v.op("StartGame", [this] { StartGame(); });
  v.op("goStage", [this] { goStage(); });
  v.op("check", [this] { check(); });
}
