#pragma once
// A gentle breathing scale for a prompt ("tap to start"), on unscaled time so that it also moves
// while the game is paused.
#include "engine/core/component.h"

class ui_pulse : public eng::component {
 public:
  float amount = 0.06f;  // largest change of scale (0.06: between 0.94 and 1.06)
  float period = 1.4f;   // seconds of one breath
  float t = 0;           // seconds into the current breath

  // Scale at `t` seconds: 1 + amount * sin(2 pi t / period).
  static float scale_at(float t, float amount, float period);

  void on_enable() override;
  void on_frame() override;
  void visit(eng::field_visitor& v) override;
};
