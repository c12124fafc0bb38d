/*
 * Asks the game for the best stage at each use and stores nothing, so the label can lag behind
 * what a click starts until check runs again.
 */
#include "src/ui/bt_mode_stage.h"

#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "src/game/game.h"
#include "src/ui/screen_calls.h"
#include "src/ui/ui_access.h"

BD_REGISTER_COMPONENT(bt_mode_stage);

// Stage 1 stands in when there is no game.
int bt_mode_stage::n() const { return game::instance ? game::instance->bestStage() : 1; }

void bt_mode_stage::OnClick() {
  if (game::instance) game::instance->changeStage(n());
  screen_calls::close_panel("main/mode");
}

void bt_mode_stage::check() { ui_access::set_text(tx.get(), std::to_string(n())); }

void bt_mode_stage::visit(eng::field_visitor& v) {
  v("tx", tx);
  v.prop("n", [this] { return n(); });
  v.op("OnClick", [this] { OnClick(); });
  v.op("check", [this] { check(); });
}
