#pragma once
// Easing curves: the shape of a tween's progress over one leg. Each maps t in [0, 1] to a progress
// that starts at exactly 0 and ends at exactly 1; the back and elastic curves overshoot on the way.
#include <span>

namespace eng {

// clang-format off
enum class ease {
  linear,
  in_quad, out_quad, in_out_quad,
  in_cubic, out_cubic, in_out_cubic,
  in_quart, out_quart, in_out_quart,
  in_quint, out_quint, in_out_quint,
  in_sine, out_sine, in_out_sine,
  in_expo, out_expo, in_out_expo,
  in_circ, out_circ, in_out_circ,
  in_back, out_back, in_out_back,
  in_elastic, out_elastic, in_out_elastic,
  in_bounce, out_bounce, in_out_bounce,
};
// clang-format on

// Template names of the curves ("linear", "in_cubic", ...), in the order of the enumeration.
std::span<const char* const> enum_names(ease);

// Progress of curve e at t (t is clamped to [0, 1]); exactly 0 at t = 0 and exactly 1 at t = 1.
float apply_ease(ease e, float t);

}  // namespace eng
