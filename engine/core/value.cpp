/*
 * Converts a dynamically typed value to the kind a caller asks for. The as_ methods try the
 * alternatives that make sense for their target and return the caller's default otherwise, so a
 * mismatch is never reported as an error. as_vec3 and as_color also accept lists and convert
 * element by element through as_float, so an unusable element becomes 0 instead of rejecting the
 * list.
 */
#include "engine/core/value.h"

#include <charconv>
#include <cstdlib>
#include <sstream>

namespace eng {

namespace {
bool parse_double(const std::string& s, double& out) {
  // Without this check an empty text would pass as 0, since strtod would leave end on the
  // terminator.
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  // The whole text must be consumed: "1.5" passes, "1.5x" does not.
  return end && *end == 0;
}
}  // namespace

bool value::as_bool(bool def) const {
  if (auto b = std::get_if<bool>(&v)) return *b;
  if (auto i = std::get_if<std::int64_t>(&v)) return *i != 0;
  if (auto d = std::get_if<double>(&v)) return *d != 0;
  if (auto s = std::get_if<std::string>(&v)) {
    // Only these exact spellings count; "True" or "1" gives the default.
    if (*s == "true") return true;
    if (*s == "false") return false;
  }
  return def;
}

std::int64_t value::as_int(std::int64_t def) const {
  if (auto i = std::get_if<std::int64_t>(&v)) return *i;
  if (auto d = std::get_if<double>(&v)) return static_cast<std::int64_t>(*d);
  if (auto b = std::get_if<bool>(&v)) return *b ? 1 : 0;
  if (auto e = std::get_if<enum_value>(&v)) return e->index;
  if (auto s = std::get_if<std::string>(&v)) {
    std::int64_t out = 0;
    // Integers are parsed directly to keep all 64 bits. "2.7" stops at the dot, falls through to
    // parse_double and is truncated to 2.
    auto r = std::from_chars(s->data(), s->data() + s->size(), out);
    if (r.ec == std::errc() && r.ptr == s->data() + s->size()) return out;
    double d = 0;
    if (parse_double(*s, d)) return static_cast<std::int64_t>(d);
  }
  return def;
}

double value::as_float(double def) const {
  if (auto d = std::get_if<double>(&v)) return *d;
  if (auto i = std::get_if<std::int64_t>(&v)) return static_cast<double>(*i);
  if (auto b = std::get_if<bool>(&v)) return *b ? 1 : 0;
  if (auto s = std::get_if<std::string>(&v)) {
    double d = 0;
    if (parse_double(*s, d)) return d;
  }
  return def;
}

std::string value::as_text() const {
  if (auto s = std::get_if<std::string>(&v)) return *s;
  if (auto e = std::get_if<enum_value>(&v)) return e->name;
  if (auto p = std::get_if<object_path>(&v)) return p->path;
  if (auto b = std::get_if<bool>(&v)) return *b ? "true" : "false";
  if (auto i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
  // Null and lists match no branch and print as an empty text. Numbers use the stream's default
  // six significant digits, so 0.1234567 prints as 0.123457.
  std::ostringstream o;
  if (auto d = std::get_if<double>(&v)) o << *d;
  if (auto x = std::get_if<vec3>(&v)) o << "[" << x->x << "," << x->y << "," << x->z << "]";
  if (auto c = std::get_if<color>(&v)) o << "[" << c->r << "," << c->g << "," << c->b << "," << c->a << "]";
  return o.str();
}

vec3 value::as_vec3(vec3 def) const {
  if (auto x = std::get_if<vec3>(&v)) return *x;
  if (auto l = std::get_if<list>(&v); l && l->size() == 3) {
    return {float((*l)[0].as_float()), float((*l)[1].as_float()), float((*l)[2].as_float())};
  }
  return def;
}

color value::as_color(color def) const {
  if (auto c = std::get_if<color>(&v)) return *c;
  if (auto l = std::get_if<list>(&v); l && (l->size() == 3 || l->size() == 4)) {
    // Three elements give an opaque colour, alpha 1.
    color c{float((*l)[0].as_float()), float((*l)[1].as_float()), float((*l)[2].as_float()), 1};
    if (l->size() == 4) c.a = float((*l)[3].as_float());
    return c;
  }
  return def;
}

}  // namespace eng
