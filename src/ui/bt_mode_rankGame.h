#pragma once
// One time-attack entry of the mode select: plays its stage and opens that stage's leaderboard, both
// only once the best stage has moved past it.
#include "engine/core/component.h"
#include "engine/core/ref.h"

class bt_mode_rankGame : public eng::component {
 public:
  eng::ref<eng::object> tx;       // the entry's label
  eng::ref<eng::object> bt;       // plays the stage
  eng::ref<eng::object> bt_rank;  // opens the stage's leaderboard

  // The stage this entry plays (10, 20, 30, 40 or 50).
  int n() const { return _n; }
  // Stores the stage and labels the entry "TIME ATTACK-<n>".
  void set_n(int v);
  // Sound "setup", the stage is built behind the menu, the mode select closes.
  void OnClick();
  // Both buttons take presses exactly when n < the best stage.
  void check();
  // Opens the time-attack leaderboard of this entry's stage.
  void openTimeRaceRank();

  void visit(eng::field_visitor& v) override;

 private:
  int _n = 0;
};
