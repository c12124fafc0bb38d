/*
 * Turns each operation into a leaderboard request by name, with a stage number added for time
 * attack. It keeps no state: the current stage is read from the game at the moment of the call.
 */
#include "src/ui/bt_rank.h"

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "src/game/game.h"
#include "src/ui/screen_calls.h"

BD_REGISTER_COMPONENT(bt_rank);

void bt_rank::openTotalRank() { screen_calls::leaderboard("open_leaderboard_total"); }

void bt_rank::openClearRank() { screen_calls::leaderboard("open_leaderboard_clear"); }

// Without a game there is no current stage, so nothing opens.
void bt_rank::openTimeRaceRank() {
  if (game::instance) openTimeRaceRank(game::instance->currentStage());
}

void bt_rank::openTimeRaceRank(int stageN) { screen_calls::leaderboard("open_leaderboard_timeRace", stageN); }

void bt_rank::visit(eng::field_visitor& v) {
  v.op("openTotalRank", [this] { openTotalRank(); });
  v.op("openClearRank", [this] { openClearRank(); });
  // With no argument: the current stage; with one: that stage.
  v.op("openTimeRaceRank", [this](const eng::args& a) {
    // Arguments after the first are ignored.
    if (a.empty())
      openTimeRaceRank();
    else
      openTimeRaceRank(int(a[0].as_int()));
  });
}
