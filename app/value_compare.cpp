/*
 * Decides whether two dynamically typed values satisfy a comparison operator. Equality and
 * inequality share one recursive matcher, which chooses its rule mainly by the kind of the actual
 * value and converts the expected one to suit. The ordering operators instead turn both sides into
 * doubles, and a side that has no number ends in an error text with the result left false. No
 * state is kept between calls.
 */
#include "app/value_compare.h"

#include <algorithm>
#include <cmath>

#include "engine/core/field_access.h"

namespace app {

namespace {

using eng::value;

// Leaves out untouched on failure. Booleans and texts are refused, so "5" given as text cannot be
// ordered.
bool as_number(const value& v, double& out) {
  if (auto i = std::get_if<std::int64_t>(&v.v))
    out = double(*i);
  else if (auto d = std::get_if<double>(&v.v))
    out = *d;
  else if (auto e = std::get_if<value::enum_value>(&v.v))
    out = e->index;
  else
    return false;
  return true;
}

bool near(double a, double b) {
  // Needed for equal infinities, whose difference is NaN and would fail the test below.
  if (a == b) return true;
  // The tolerance grows with the larger magnitude: 1000 against 1000.005 allows about 0.01 and
  // matches, while near zero the floor of 1.0 keeps it at 1e-5.
  return std::fabs(a - b) <= 1e-5 * std::max({1.0, std::fabs(a), std::fabs(b)});
}

bool floats_equal(const float* a, const float* b, int n) {
  for (int i = 0; i < n; ++i)
    if (!near(a[i], b[i])) return false;
  return true;
}

bool equal(const value& a, const value& b) {
  // Null is settled first; the text "null" also counts as null, on either side.
  if (a.is_null() || b.is_null()) {
    const value& other = a.is_null() ? b : a;
    return other.is_null() || (other.is_text() && other.as_text() == "null");
  }
  if (auto x = std::get_if<bool>(&a.v)) {
    if (auto y = std::get_if<bool>(&b.v)) return *x == *y;
    // Only 0 and 1 can match a boolean; 2 equals neither true nor false.
    if (auto i = std::get_if<std::int64_t>(&b.v)) return (*i == 0 || *i == 1) && *x == (*i == 1);
    return b.is_text() && b.as_text() == (*x ? "true" : "false");
  }
  if (auto e = std::get_if<value::enum_value>(&a.v)) {
    if (b.is_text()) return b.as_text() == e->name;
    if (auto f = std::get_if<value::enum_value>(&b.v)) return f->index == e->index;
    double d = 0;
    return as_number(b, d) && d == e->index;
  }
  if (a.is_number()) {
    double x = 0, y = 0;
    // Against a text the printed form must match exactly, so no tolerance applies.
    if (b.is_text()) return a.as_text() == b.as_text();
    if (!as_number(a, x) || !as_number(b, y)) return false;
    // Two whole numbers are compared as integers, since doubles would merge neighbours above 2^53.
    const bool whole = std::holds_alternative<std::int64_t>(a.v) && std::holds_alternative<std::int64_t>(b.v);
    return whole ? std::get<std::int64_t>(a.v) == std::get<std::int64_t>(b.v) : near(x, y);
  }
  if (auto x = std::get_if<eng::vec3>(&a.v)) {
    eng::vec3 y{};
    // The field writer converts the expected value into a vector; one it cannot convert counts as
    // unequal, not as an error.
    if (!eng::write_field(eng::make_field_ref(y), b)) return false;
    return floats_equal(&x->x, &y.x, 3);
  }
  if (auto x = std::get_if<eng::color>(&a.v)) {
    eng::color y{};
    if (!eng::write_field(eng::make_field_ref(y), b)) return false;
    return floats_equal(&x->r, &y.r, 4);
  }
  if (auto p = std::get_if<value::object_path>(&a.v)) {
    if (auto q = std::get_if<value::object_path>(&b.v)) return p->path == q->path;
    return b.is_text() && b.as_text() == p->path;
  }
  if (auto l = a.as_list()) {
    const value::list* m = b.as_list();
    if (!m || m->size() != l->size()) return false;
    for (std::size_t i = 0; i < l->size(); ++i)
      if (!equal((*l)[i], (*m)[i])) return false;
    return true;
  }
  if (a.is_text()) {
    if (b.is_text() || b.is_number()) return a.as_text() == b.as_text();
    // Swapping the sides reaches the enumeration or path branch, which handles texts itself, so
    // this recurses only once.
    if (std::holds_alternative<value::enum_value>(b.v) || std::holds_alternative<value::object_path>(b.v))
      return equal(b, a);
  }
  return false;
}

}  // namespace

std::optional<compare_op> parse_compare_op(std::string_view s) {
  if (s == "==") return compare_op::eq;
  if (s == "!=") return compare_op::ne;
  if (s == "<") return compare_op::lt;
  if (s == "<=") return compare_op::le;
  if (s == ">") return compare_op::gt;
  if (s == ">=") return compare_op::ge;
  return std::nullopt;
}

compare_result compare_values(const value& actual, compare_op op, const value& expected) {
  compare_result r;
  if (op == compare_op::eq || op == compare_op::ne) {
    // Inequality is the exact negation, so values of unrelated kinds satisfy != without an error.
    r.holds = equal(actual, expected) == (op == compare_op::eq);
    return r;
  }
  double a = 0, b = 0;
  if (!as_number(actual, a) || !as_number(expected, b)) {
    auto shown = [](const value& v) { return v.is_null() ? std::string("null") : "'" + v.as_text() + "'"; };
    r.error = "cannot order " + shown(actual) + " and " + shown(expected) + " (ordering needs numbers)";
    return r;
  }
  switch (op) {
    case compare_op::lt:
      r.holds = a < b;
      break;
    case compare_op::le:
      // The tolerance keeps <= true wherever two decimals would pass ==.
      r.holds = a <= b || near(a, b);
      break;
    case compare_op::gt:
      r.holds = a > b;
      break;
    case compare_op::ge:
      r.holds = a >= b || near(a, b);
      break;
    default:
      break;
  }
  return r;
}

}  // namespace app
