#pragma once
// The in-stage screen ("game"): pause and resume, restart, quit, the pause when the app goes to the
// background, and objects shown only on time-attack stages.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

class ui_game : public eng::component {
 public:
  std::vector<eng::ref<eng::object>> ar_timeRaceObj;  // shown only on time-attack stages
  eng::ref<eng::object> gbj_pause;                    // the pause control, visible while running
  eng::ref<eng::object> gbj_unPause;                  // the paused overlay, visible while paused

  // Nothing while the tutorial runs; else sound "pause", time scale 0, the paused overlay shows.
  void pause();
  // Sound "pause", time scale 1, the pause control shows again.
  void unPause();
  // The stage attempt starts over.
  void reset();
  // Quits the application.
  void quit();

  void on_enable() override;
  void on_disable() override;
  void on_app_pause(bool paused) override;
  void visit(eng::field_visitor& v) override;
};
