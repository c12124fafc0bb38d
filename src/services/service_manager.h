#pragma once
// Game services: reports scores to the leaderboards. The least the game flow needs: it records what
// it was asked to report; the leaderboard client comes with the services.
#include <string>
#include <vector>

#include "engine/core/component.h"

class service_manager : public eng::component {
 public:
  static service_manager* instance;
  std::vector<std::string> reports;  // "board=score" for every report asked for, in order

  // Reports the current time-attack time of `stage` (milliseconds) to that stage's board.
  virtual void reportScore_timeRace(int stage);
  // Reports the number of stages cleared (best stage - 1) to the board "clear".
  virtual void reportScore_clear();

  void on_create() override;
  void on_destroy() override;
  void visit(eng::field_visitor& v) override;
};
