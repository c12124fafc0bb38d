#include "src/data/decimal.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace {

using u128 = unsigned __int128;

u128 pow10(int n) {
  u128 p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

// Coefficient with trailing zeros removed and the scale it then needs.
void normalize(u128& coef, int& scale) {
  while (scale > 0 && coef % 10 == 0) {
    coef /= 10;
    --scale;
  }
}

}  // namespace

decimal decimal::from_int(std::int64_t v) {
  decimal d;
  d.negative_ = v < 0;
  // The magnitude of INT64_MIN does not fit in int64, so negate in the unsigned type
  d.coef_ = v < 0 ? u128(0) - u128(v) : u128(v);
  return d;
}

bool decimal::parse(std::string_view text, const eng::number_format& fmt, decimal& out) {
  eng::number_parts p;
  if (!eng::scan_number(text, fmt, p)) return false;
  if (p.frac_digits.size() > std::size_t(max_scale)) return false;
  std::string_view all_int = p.int_digits;
  // Leading zeros of the integer part are not significant; the written decimals all are
  const std::size_t nz = all_int.find_first_not_of('0');
  all_int = nz == std::string_view::npos ? std::string_view() : all_int.substr(nz);
  std::string_view frac = p.frac_digits;
  if (all_int.empty()) {
    const std::size_t fz = frac.find_first_not_of('0');
    frac = fz == std::string_view::npos ? std::string_view() : frac.substr(fz);
  }
  if (all_int.size() + frac.size() > std::size_t(max_digits)) return false;
  u128 coef = 0;
  for (char c : all_int) coef = coef * 10 + u128(c - '0');
  for (char c : frac) coef = coef * 10 + u128(c - '0');
  out.coef_ = coef;
  out.scale_ = int(p.frac_digits.size());
  out.negative_ = p.negative && coef != 0;
  return true;
}

std::string decimal::digits() const {
  if (coef_ == 0) return "0";
  std::string s;
  for (u128 c = coef_; c != 0; c /= 10) s += char('0' + int(c % 10));
  std::reverse(s.begin(), s.end());
  return s;
}

std::string decimal::text(const eng::number_format& fmt) const {
  std::string d = digits();
  // Pad so that there is at least one digit before the decimals
  if (d.size() <= std::size_t(scale_)) d.insert(0, std::size_t(scale_) + 1 - d.size(), '0');
  std::string s;
  if (negative_) s += '-';
  s.append(d, 0, d.size() - std::size_t(scale_));
  if (scale_ > 0) {
    s += fmt.decimal;
    s.append(d, d.size() - std::size_t(scale_));
  }
  return s;
}

double decimal::to_double() const {
  // from_chars rounds the exact decimal to the nearest double, whatever the C locale says
  std::string s = negative_ ? "-" : "";
  s += digits();
  s += "e-" + std::to_string(scale_);
  double v = 0;
  std::from_chars(s.data(), s.data() + s.size(), v);
  return v;
}

std::int64_t decimal::to_int64() const {
  const u128 whole = coef_ / pow10(scale_);
  const u128 lim = negative_ ? u128(std::numeric_limits<std::int64_t>::max()) + 1
                             : u128(std::numeric_limits<std::int64_t>::max());
  const u128 m = std::min(whole, lim);
  if (!negative_) return std::int64_t(m);
  return m == lim ? std::numeric_limits<std::int64_t>::min() : -std::int64_t(m);
}

std::int32_t decimal::to_int() const {
  const std::int64_t v = to_int64();
  return std::int32_t(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                std::numeric_limits<std::int32_t>::max()));
}

bool decimal::operator==(const decimal& o) const {
  u128 a = coef_, b = o.coef_;
  int sa = scale_, sb = o.scale_;
  normalize(a, sa);
  normalize(b, sb);
  return a == b && sa == sb && negative_ == o.negative_;
}
