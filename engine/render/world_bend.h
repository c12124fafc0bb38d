#pragma once
// The one shared world-bend controller: the renderer curves the world around `pivot` by these amounts
// in the vertex shader. All zero is a flat world.
//
// A world point p drops by
//   drop(p) = curve_scale * (bend_z * dz^2 + bend_x * (dx - bias_x)^2),   d = p - pivot
// so with curve_scale 0.001 a bend_z of 4 lowers a point 30 units ahead by 3.6 units and one 50 units
// ahead by 10 (a horizon that falls away); a bend_x of 4 lowers the side 10 units across by 0.4.
// Negative amounts curve the world upward. Values of about -4..4 are the useful range.
#include "engine/core/math.h"

namespace eng {

struct world_bend {
  float bend_x = 0;  // curvature across the course (x axis); positive bends the sides down
  float bias_x = 0;  // sideways shift of the curve's centre, units
  float bend_z = 0;  // curvature along the course (z axis); positive bends the distance down
  vec3 pivot{0};     // world point where the bend starts

  // Drop per unit of bend per squared unit of distance.
  static constexpr float curve_scale = 0.001f;

  // How far the bend lowers world point p (negative: raises it), units.
  float drop(vec3 p) const {
    const float dx = p.x - pivot.x - bias_x, dz = p.z - pivot.z;
    return curve_scale * (bend_z * dz * dz + bend_x * dx * dx);
  }
  // Whether the world is flat.
  bool flat() const { return bend_x == 0 && bend_z == 0; }

  // The controller of the current runtime.
  static world_bend& get();
};

}  // namespace eng
