/*
 * Turns a cleaned table cell into a typed value by trying integer, then decimal, then text. The
 * factories set the value and its text form together, so a number's text is rebuilt from the
 * value, not kept as written.
 */
#include "src/data/csv_cell.h"

#include <limits>

namespace {
bool is_ws(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
}  // namespace

bool parse_cell_int(std::string_view s, std::int32_t& out) {
  std::size_t b = 0, e = s.size();
  while (b < e && is_ws(s[b])) ++b;
  while (e > b && is_ws(s[e - 1])) --e;
  s = s.substr(b, e - b);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  // An empty or blank cell, or a lone sign, is no integer.
  if (s.empty()) return false;
  // The magnitude is kept in 64 bits and checked at each digit, so any length of digits is safe
  const std::int64_t limit = negative ? -std::int64_t(std::numeric_limits<std::int32_t>::min())
                                      : std::int64_t(std::numeric_limits<std::int32_t>::max());
  std::int64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
    if (v > limit) return false;
  }
  // Negating in 64 bits keeps -2147483648 reachable, whose magnitude is one above the 32-bit
  // maximum.
  out = std::int32_t(negative ? -v : v);
  return true;
}

csv_cell csv_cell::of_int(std::int32_t v) {
  csv_cell c;
  c.kind_ = kind::integer;
  c.int_ = v;
  c.text_ = std::to_string(v);
  return c;
}

csv_cell csv_cell::of_decimal(const decimal& d, const eng::number_format& fmt) {
  csv_cell c;
  c.kind_ = kind::decimal_number;
  c.decimal_ = d;
  c.text_ = d.text(fmt);
  return c;
}

csv_cell csv_cell::of_text(std::string s) {
  csv_cell c;
  c.text_ = std::move(s);
  return c;
}

csv_cell csv_cell::typed(std::string s, const eng::number_format& fmt) {
  std::int32_t i = 0;
  // Integers go first: "007" becomes 7 with text "7", while "2147483648" exceeds the limit and
  // goes on to the decimal attempt.
  if (parse_cell_int(s, i)) return of_int(i);
  decimal d;
  if (decimal::parse(s, fmt, d)) return of_decimal(d, fmt);
  return of_text(std::move(s));
}
