#pragma once
// The stage-clear screen ("clear"): the time-attack result and the way back to the main menu.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

class ui_clear : public eng::component {
 public:
  eng::ref<eng::object> obj_newScore;                 // shown when this clear set a new best time
  std::vector<eng::ref<eng::object>> ar_timeRaceObj;  // shown only on time-attack stages

  // Back to the main menu.
  void next();

  void on_enable() override;
  void visit(eng::field_visitor& v) override;
};
