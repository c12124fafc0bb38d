#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <string>

#include "engine/tween/easing.h"

namespace {

using eng::apply_ease;
using eng::ease;

constexpr int curve_count = 31;
ease nth(int i) { return static_cast<ease>(i); }

TEST(easing, every_curve_is_named_and_pinned_at_both_ends) {
  ASSERT_EQ(eng::enum_names(ease{}).size(), std::size_t(curve_count));
  EXPECT_STREQ(eng::enum_names(ease{})[int(ease::in_cubic)], "in_cubic");
  EXPECT_STREQ(eng::enum_names(ease{})[int(ease::in_out_bounce)], "in_out_bounce");
  for (int i = 0; i < curve_count; ++i) {
    SCOPED_TRACE(eng::enum_names(ease{})[i]);
    EXPECT_EQ(apply_ease(nth(i), 0.0f), 0.0f);
    EXPECT_EQ(apply_ease(nth(i), 1.0f), 1.0f);
    EXPECT_EQ(apply_ease(nth(i), -0.5f), 0.0f);  // clamped
    EXPECT_EQ(apply_ease(nth(i), 2.0f), 1.0f);
    EXPECT_EQ(apply_ease(nth(i), std::nanf("")), 0.0f);
  }
}

TEST(easing, known_values) {
  struct row {
    ease e;
    float t, expected;
  } rows[] = {
      {ease::linear, 0.3f, 0.3f},         {ease::in_quad, 0.5f, 0.25f},        {ease::out_quad, 0.5f, 0.75f},
      {ease::in_cubic, 0.5f, 0.125f},     {ease::out_cubic, 0.5f, 0.875f},     {ease::in_out_cubic, 0.25f, 0.0625f},
      {ease::in_quart, 0.5f, 0.0625f},    {ease::in_quint, 0.5f, 0.03125f},    {ease::in_expo, 0.5f, 0.03125f},
      {ease::out_expo, 0.5f, 0.96875f},   {ease::in_sine, 0.5f, 0.29289322f},  {ease::out_sine, 0.5f, 0.70710678f},
      {ease::in_circ, 0.5f, 0.13397460f}, {ease::out_bounce, 1 / 2.75f, 1.0f}, {ease::out_bounce, 0.5f, 0.765625f},
      {ease::out_bounce, 0.8f, 0.94f},    {ease::in_bounce, 0.5f, 0.234375f},  {ease::in_back, 0.2f, -0.0464512f},
      {ease::out_back, 0.8f, 1.0464512f}, {ease::out_elastic, 0.1f, 1.25f},    {ease::in_elastic, 0.9f, -0.25f},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(std::string(eng::enum_names(ease{})[int(r.e)]) + " at " + std::to_string(r.t));
    EXPECT_NEAR(apply_ease(r.e, r.t), r.expected, 2e-6f);
  }
}

TEST(easing, back_overshoots_by_about_a_tenth) {
  float low = 0, high = 0;
  for (int i = 1; i < 1000; ++i) {
    low = std::min(low, apply_ease(ease::in_back, i / 1000.0f));
    high = std::max(high, apply_ease(ease::out_back, i / 1000.0f));
  }
  EXPECT_NEAR(low, -0.1f, 0.002f);
  EXPECT_NEAR(high, 1.1f, 0.002f);
}

// The out curve mirrors the in curve: out(t) = 1 - in(1 - t); the two-sided curves are the in curve
// squeezed into each half, except back and elastic, whose two-sided forms have their own constants
// and are only point-symmetric about the middle.
TEST(easing, families_are_consistent) {
  for (int f = 0; f < 10; ++f) {
    const ease in = nth(1 + 3 * f), out = nth(2 + 3 * f), both = nth(3 + 3 * f);
    SCOPED_TRACE(eng::enum_names(ease{})[int(in)]);
    const bool own_constants = in == ease::in_back || in == ease::in_elastic;
    for (int i = 1; i < 100; ++i) {
      const float t = i / 100.0f;
      EXPECT_NEAR(apply_ease(out, t), 1 - apply_ease(in, 1 - t), 1e-5f);
      EXPECT_NEAR(apply_ease(both, t), 1 - apply_ease(both, 1 - t), 1e-5f);
      if (!own_constants) {
        const float expected = t < 0.5f ? apply_ease(in, 2 * t) / 2 : 1 - apply_ease(in, 2 - 2 * t) / 2;
        EXPECT_NEAR(apply_ease(both, t), expected, 1e-5f);
      }
    }
    EXPECT_NEAR(apply_ease(both, 0.4999f), apply_ease(both, 0.5001f), 0.03f);  // the halves meet (circ: steeply)
  }
}

// Three curves are worked out in a cheaper form than their textbook one (a product for a cube, exp2 for
// a power of two). The doubles differ now and then, but the float progress must not: checked here
// over floats spread evenly across (0, 1) by bit pattern, among them many where the doubles differ.
TEST(easing, cheap_forms_give_the_textbook_floats) {
  constexpr double pi = std::numbers::pi;
  auto textbook = [&](ease e, double t) -> double {
    if (e == ease::in_out_cubic) return t < 0.5 ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3) / 2;
    if (e == ease::in_out_expo) return t < 0.5 ? std::pow(2, 20 * t - 10) / 2 : (2 - std::pow(2, -20 * t + 10)) / 2;
    return t < 0.5 ? -(std::pow(2, 20 * t - 10) * std::sin((20 * t - 11.125) * (2 * pi / 4.5))) / 2
                   : (std::pow(2, -20 * t + 10) * std::sin((20 * t - 11.125) * (2 * pi / 4.5))) / 2 + 1;
  };
  for (ease e : {ease::in_out_cubic, ease::in_out_expo, ease::in_out_elastic}) {
    SCOPED_TRACE(eng::enum_names(ease{})[int(e)]);
    int wrong = 0;
    for (std::uint32_t bits = 1; bits < 0x3f800000u; bits += 4099) {
      float t;
      std::memcpy(&t, &bits, sizeof t);
      if (apply_ease(e, t) != float(textbook(e, t)) && ++wrong <= 3) ADD_FAILURE() << "t = " << t;
    }
    EXPECT_EQ(wrong, 0);
  }
}

}  // namespace
