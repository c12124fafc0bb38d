#pragma once
// The first tutorial panel ("tut0_first"): an animated hand that presses and holds ("hold to turn
// right") and then lets go ("let go to drive straight"). When the panel shows it arms the tutorial's
// press-anywhere step; when the tutorial has ended it closes its own panel.
#include "engine/core/component.h"
#include "engine/core/ref.h"

class tut_hand : public eng::component {
 public:
  eng::ref<eng::object> hand;        // the hand picture, pressed by scaling it down
  eng::ref<eng::object> ring;        // the ripple under the finger, shown while it holds
  eng::ref<eng::object> tx_hold;     // "hold to turn right", shown while the hand holds
  eng::ref<eng::object> tx_release;  // "let go to drive straight", shown while it is lifted
  float period = 2.4f;               // seconds of one press-and-release cycle (unscaled time)
  float t = 0;                       // seconds into the current cycle

  // Whether the hand holds at `t` seconds into a cycle of `period` seconds (the first half holds).
  static bool holding(float t, float period);
  // Scale of the hand at `t`: 1 lifted, 0.82 pressed, eased over the first 0.15 s of each half.
  static float hand_scale(float t, float period);

  void on_enable() override;
  void on_frame() override;
  void visit(eng::field_visitor& v) override;

 private:
  void show(float at);
};
