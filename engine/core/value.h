#pragma once
// A dynamically typed value: what the automation interface reads and writes, what operations and
// messages take as arguments, and what a field dump holds.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/math.h"

namespace eng {

class object;

struct value {
  using list = std::vector<value>;
  // An enumeration value: its index and its name.
  struct enum_value {
    int index = 0;
    std::string name;
    bool operator==(const enum_value&) const = default;
  };
  // A reference to a scene object, printed as its path (null when absent).
  struct object_path {
    std::string path;
    bool operator==(const object_path&) const = default;
  };
  std::variant<std::monostate, bool, std::int64_t, double, std::string, vec3, color, enum_value, object_path, list> v;

  value() = default;
  value(bool b) : v(b) {}
  value(int i) : v(std::int64_t{i}) {}
  value(std::int64_t i) : v(i) {}
  value(float f) : v(double{f}) {}
  value(double d) : v(d) {}
  value(const char* s) : v(std::string(s)) {}
  value(std::string s) : v(std::move(s)) {}
  value(vec3 x) : v(x) {}
  value(color c) : v(c) {}
  value(enum_value e) : v(std::move(e)) {}
  value(object_path p) : v(std::move(p)) {}
  value(list l) : v(std::move(l)) {}

  bool is_null() const { return v.index() == 0; }
  bool is_text() const { return std::holds_alternative<std::string>(v); }
  bool is_number() const { return std::holds_alternative<std::int64_t>(v) || std::holds_alternative<double>(v); }
  // Conversions with a default for values of another kind; texts that spell a number convert.
  bool as_bool(bool def = false) const;
  std::int64_t as_int(std::int64_t def = 0) const;
  double as_float(double def = 0) const;
  std::string as_text() const;  // the printed form for non-texts
  vec3 as_vec3(vec3 def = {}) const;
  color as_color(color def = {}) const;
  const list* as_list() const { return std::get_if<list>(&v); }

  bool operator==(const value&) const = default;
};

// Arguments of an operation or message.
using args = std::vector<value>;

}  // namespace eng
