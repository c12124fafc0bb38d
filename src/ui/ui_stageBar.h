#pragma once
// The stage bar: shows the current stage number and the next one.
#include "engine/core/component.h"

class ui_stageBar : public eng::component {
 public:
  static ui_stageBar* instance;
  int shownStage = 0;  // the stage number the bar shows

  // Shows `stage` and the one after it.
  virtual void setup(int stage);

  void on_create() override;
  void on_destroy() override;
  void visit(eng::field_visitor& v) override;
};
