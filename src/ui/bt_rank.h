#pragma once
// Leaderboard operations offered to the controls that carry this component.
#include "engine/core/component.h"

class bt_rank : public eng::component {
 public:
  // Every leaderboard.
  void openTotalRank();
  // The stages-cleared leaderboard.
  void openClearRank();
  // The time-attack leaderboard of the current stage.
  void openTimeRaceRank();
  // The time-attack leaderboard of stage stageN.
  void openTimeRaceRank(int stageN);

  void visit(eng::field_visitor& v) override;
};
