/*
 * Sends a click down one of two paths: the test switch is looked at first, so no video is
 * requested while it is on.
 */
#include "src/ui/bt_revive.h"

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "src/game/game.h"
#include "src/services/ads_manager.h"

BD_REGISTER_COMPONENT(bt_revive);

void bt_revive::onClick() {
  if (game::instance && game::instance->bl_reviveTest) {
    game::instance->revive();
    return;
  }
  // Without an ads manager the click does nothing.
  if (ads_manager::instance) ads_manager::instance->showRewardAd("revive");
}

void bt_revive::visit(eng::field_visitor& v) {
  v.op("onClick", [this] { onClick(); });
}
