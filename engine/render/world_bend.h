#pragma once
// The one shared world-bend controller: the renderer curves the world around `pivot` by these amounts
// in the vertex shader. All zero is a flat world.
#include "engine/core/math.h"

namespace eng {

struct world_bend {
  float bend_x = 0;   // curvature across the course (x axis); positive bends the sides down
  float bias_x = 0;   // sideways shift of the curve's centre, units
  float bend_z = 0;   // curvature along the course (z axis); positive bends the distance down
  vec3 pivot{0};      // world point where the bend starts

  // The controller of the current runtime.
  static world_bend& get();
};

}  // namespace eng
