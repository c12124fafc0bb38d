#include "engine/tween/easing.h"

#include <cmath>
#include <numbers>

namespace eng {

// clang-format off
std::span<const char* const> enum_names(ease) {
  static const char* n[] = {
      "linear",
      "in_quad", "out_quad", "in_out_quad",
      "in_cubic", "out_cubic", "in_out_cubic",
      "in_quart", "out_quart", "in_out_quart",
      "in_quint", "out_quint", "in_out_quint",
      "in_sine", "out_sine", "in_out_sine",
      "in_expo", "out_expo", "in_out_expo",
      "in_circ", "out_circ", "in_out_circ",
      "in_back", "out_back", "in_out_back",
      "in_elastic", "out_elastic", "in_out_elastic",
      "in_bounce", "out_bounce", "in_out_bounce",
  };
  return n;
}
// clang-format on

namespace {

constexpr double pi = std::numbers::pi;
// Overshoot of the back curves (about 10%), and its stretched form for the two-sided curve.
constexpr double back_s = 1.70158;
constexpr double back_s2 = back_s * 1.525;

double cube(double y) { return y * y * y; }

double out_bounce(double t) {
  constexpr double n = 7.5625, d = 2.75;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5 / d;
    return n * t * t + 0.75;
  }
  if (t < 2.5 / d) {
    t -= 2.25 / d;
    return n * t * t + 0.9375;
  }
  t -= 2.625 / d;
  return n * t * t + 0.984375;
}

// The curves written in doubles for t strictly inside (0, 1).
// clang-format off
double eval(ease e, double t) {
  switch (e) {
    case ease::linear: return t;
    case ease::in_quad: return t * t;
    case ease::out_quad: return 1 - (1 - t) * (1 - t);
    case ease::in_out_quad: return t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2;
    case ease::in_cubic: return t * t * t;
    case ease::out_cubic: return 1 - std::pow(1 - t, 3);
    // For every float t, y * y * y gives the same float progress here as std::pow(y, 3) (checked over
    // all of them), for less.
    case ease::in_out_cubic: return t < 0.5 ? 4 * t * t * t : 1 - cube(-2 * t + 2) / 2;
    case ease::in_quart: return std::pow(t, 4);
    case ease::out_quart: return 1 - std::pow(1 - t, 4);
    case ease::in_out_quart: return t < 0.5 ? 8 * std::pow(t, 4) : 1 - std::pow(-2 * t + 2, 4) / 2;
    case ease::in_quint: return std::pow(t, 5);
    case ease::out_quint: return 1 - std::pow(1 - t, 5);
    case ease::in_out_quint: return t < 0.5 ? 16 * std::pow(t, 5) : 1 - std::pow(-2 * t + 2, 5) / 2;
    case ease::in_sine: return 1 - std::cos(t * pi / 2);
    case ease::out_sine: return std::sin(t * pi / 2);
    case ease::in_out_sine: return -(std::cos(pi * t) - 1) / 2;
    case ease::in_expo: return std::pow(2, 10 * t - 10);
    case ease::out_expo: return 1 - std::pow(2, -10 * t);
    // exp2 here as in the two-sided elastic curve below (the same floats for every float t).
    case ease::in_out_expo: return t < 0.5 ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(-20 * t + 10)) / 2;
    case ease::in_circ: return 1 - std::sqrt(1 - t * t);
    case ease::out_circ: return std::sqrt(1 - (t - 1) * (t - 1));
    case ease::in_out_circ:
      return t < 0.5 ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - std::pow(-2 * t + 2, 2)) + 1) / 2;
    case ease::in_back: return (back_s + 1) * t * t * t - back_s * t * t;
    case ease::out_back: return 1 + (back_s + 1) * std::pow(t - 1, 3) + back_s * std::pow(t - 1, 2);
    case ease::in_out_back:
      return t < 0.5 ? (std::pow(2 * t, 2) * ((back_s2 + 1) * 2 * t - back_s2)) / 2
                     : (std::pow(2 * t - 2, 2) * ((back_s2 + 1) * (t * 2 - 2) + back_s2) + 2) / 2;
    // Elastic: a sine of period 0.3 (0.45 for the two-sided curve) under an exponential envelope.
    case ease::in_elastic: return -std::pow(2, 10 * t - 10) * std::sin((t * 10 - 10.75) * (2 * pi / 3));
    case ease::out_elastic: return std::pow(2, -10 * t) * std::sin((t * 10 - 0.75) * (2 * pi / 3)) + 1;
    // exp2 is not always the same double as std::pow(2, x), but for every float t it gives the same
    // float progress here (checked over all of them), for less.
    case ease::in_out_elastic:
      return t < 0.5 ? -(std::exp2(20 * t - 10) * std::sin((20 * t - 11.125) * (2 * pi / 4.5))) / 2
                     : (std::exp2(-20 * t + 10) * std::sin((20 * t - 11.125) * (2 * pi / 4.5))) / 2 + 1;
    case ease::in_bounce: return 1 - out_bounce(1 - t);
    case ease::out_bounce: return out_bounce(t);
    case ease::in_out_bounce: return t < 0.5 ? (1 - out_bounce(1 - 2 * t)) / 2 : (1 + out_bounce(2 * t - 1)) / 2;
  }
  return t;
}
// clang-format on

}  // namespace

float apply_ease(ease e, float t) {
  // The end points are pinned so that a finished leg lands exactly on its value (cos(pi/2) is not 0).
  if (!(t > 0)) return 0;
  if (t >= 1) return 1;
  return float(eval(e, double(t)));
}

}  // namespace eng
