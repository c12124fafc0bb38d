/*
 * Copies the game's timeScore into the owner's label each frame; without a game the label keeps
 * its last text.
 */
#include "src/ui/tx_currentTimeScore.h"

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "src/game/game.h"
#include "src/ui/screen_rules.h"
#include "src/ui/ui_access.h"

BD_REGISTER_COMPONENT(tx_currentTimeScore);

void tx_currentTimeScore::on_frame() {
  if (game::instance) ui_access::set_text(owner(), screen_rules::time_text(game::instance->timeScore));
}
