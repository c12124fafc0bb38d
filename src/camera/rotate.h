#pragma once
// Spins its object about its own axes, each frame: `rot` × 100 × `speed` degrees per second.
#include "engine/core/component.h"
#include "engine/core/math.h"

class rotate : public eng::component {
 public:
  eng::vec3 rot{0};   // spin axis and rate: degrees per second ÷ 100 about the own x, y, z axes
  float speed = 1;    // rate multiplier

  void on_frame() override;
  void visit(eng::field_visitor& v) override;

 private:
  // The turn of the last frame, kept as a rotation while its Euler angles stay the same (frames of
  // equal length), so the angles are turned into a rotation once, not every frame.
  eng::vec3 step_degrees_{0};
  eng::quat step_{1, 0, 0, 0};
  bool has_step_ = false;
};
