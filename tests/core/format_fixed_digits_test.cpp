// format_fixed prints only as many decimals as the double really has; the text must be the one the
// full 1074-decimal expansion gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "engine/platform/device_locale.h"

namespace {

// The full exact expansion (all 1074 decimals), rounded the same way: the slow way.
std::string reference(double value, int decimals) {
  char buf[1500];
  const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed, 1074);
  return eng::fixed_from_expansion(std::string_view(buf, std::size_t(r.ptr - buf)), value, decimals,
                                   eng::invariant_number_format());
}

TEST(format_fixed, matches_the_full_expansion) {
  const double values[] = {0.0,
                           -0.0,
                           0.005,
                           0.015,
                           1.0 / 3,
                           2.675,
                           9.995,
                           12.25,
                           99.995,
                           142.8,
                           1e-30,
                           5e-31,
                           std::numeric_limits<double>::denorm_min(),
                           std::numeric_limits<double>::min(),
                           1e21,
                           std::numeric_limits<double>::max(),
                           -123.456};
  const eng::number_format inv = eng::invariant_number_format();
  for (double v : values)
    for (int d : {0, 1, 2, 3, 17, 30}) EXPECT_EQ(eng::format_fixed(v, d, inv), reference(v, d)) << v << " " << d;
  // The clock's own values: float seconds of every frame of a long attempt
  float t = 0;
  for (int i = 0; i < 20000; ++i, t += 1.0f / 60) ASSERT_EQ(eng::format_fixed(t, 2, inv), reference(t, 2)) << t;
}

}  // namespace
