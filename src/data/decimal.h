#pragma once
// An exact decimal number: up to 28 significant digits, a sign and the number of decimals as
// written (2.50 keeps two). Held as an integer coefficient and a scale, never as a binary float.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/platform/device_locale.h"

class decimal {
 public:
  static constexpr int max_digits = 28;  // significant digits of the coefficient
  static constexpr int max_scale = 28;   // decimals

  // Zero with no decimals.
  decimal() = default;
  // The integer v with no decimals.
  static decimal from_int(std::int64_t v);

  // Reads `text` in the forms of eng::scan_number under `fmt`. Leading zeros of the integer part are
  // dropped; every written decimal is kept. A number whose coefficient (all its digits without the
  // leading zeros) has more than 28 digits, or that has more than 28 decimals, is refused (false,
  // `out` untouched) rather than rounded, so that a table cell keeps what was written as its text.
  static bool parse(std::string_view text, const eng::number_format& fmt, decimal& out);

  // "-12.50": a "-" for negative non-zero values, at least one integer digit, then the decimal
  // separator of `fmt` and exactly scale() decimals; no group separators.
  std::string text(const eng::number_format& fmt) const;
  // The nearest double.
  double to_double() const;
  // Truncated toward zero and clamped to the 32-bit (64-bit) signed range.
  std::int32_t to_int() const;
  std::int64_t to_int64() const;

  bool negative() const { return negative_; }
  // Number of decimals, 0-28.
  int scale() const { return scale_; }
  // The digits of the coefficient, without leading zeros ("0" for zero): 12.50 gives "1250".
  std::string digits() const;

  // Numeric equality: 2.5 == 2.50 and -0 == 0.
  bool operator==(const decimal& o) const;
  // Same value and same number of decimals.
  bool identical(const decimal& o) const { return *this == o && scale_ == o.scale_; }

 private:
  unsigned __int128 coef_ = 0;  // below 10^28
  int scale_ = 0;
  bool negative_ = false;  // never set for zero
};
