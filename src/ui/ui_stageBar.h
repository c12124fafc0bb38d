#pragma once
// The stage bar: the current stage number, the next one ("-" on a replayed stage, nothing on the last
// stage, with the coming-soon marker), and the hero's progress from the start line to the goal line.
#include "engine/core/component.h"
#include "engine/core/ref.h"

class ui_stageBar : public eng::component {
 public:
  static ui_stageBar* instance;           // set when created; the game calls setup through it
  eng::ref<eng::object> tx_currentStage;  // current stage number
  eng::ref<eng::object> tx_nextStage;     // next stage number, "-" or empty
  eng::ref<eng::object> bar;              // the progress bar; its width is driven
  eng::ref<eng::object> gbj_comingSoon;   // shown on the last stage
  int shownStage = 0;                     // the stage number the bar shows
  float ratio = 0;                        // the last progress shown (no lower bound; at most 1)

  // Shows `currentStage` and what follows it.
  virtual void setup(int currentStage);
  // The bar's full width, reference units, taken when created.
  float bar_max() const { return bar_max_; }

  void on_create() override;
  void on_frame() override;
  void on_destroy() override;
  void visit(eng::field_visitor& v) override;

 private:
  float bar_max_ = 0;
};
