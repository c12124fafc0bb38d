#pragma once
// The main menu ("main"): a press that is not on a control starts the stage built behind it; the
// stage-number field jumps to any stage; time-attack objects show only on time-attack stages.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

class ui_main : public eng::component {
 public:
  static ui_main* instance;                           // set when created
  eng::ref<eng::object> ipf_stage;                    // the stage-number field
  std::vector<eng::ref<eng::object>> ar_timeRaceObj;  // shown only on time-attack stages

  // The game enters its driving state.
  void StartGame();
  // Plays the stage typed in the stage-number field (see screen_rules::stage_field_number).
  void goStage();
  // Shows the time-attack objects exactly when the current stage is a time-attack stage.
  void check();

  void on_create() override;
  void on_frame() override;
  void on_destroy() override;
  void visit(eng::field_visitor& v) override;
};
