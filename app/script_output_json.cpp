/*
 * Turns engine values into one-line JSON and script words back into engine values. json_line and
 * dump_line convert through to_json and print through dump, while parse_value sorts a word into a
 * kind and hands lists to from_json. The two directions are not mirror images: a vector is written
 * as an array, but an array in a script comes back as a plain list. Nothing is kept between calls.
 */
#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>

#include "app/script_output.h"

namespace app {

// Keys keep the order they are written in.
using json = nlohmann::ordered_json;

namespace {

// Floats printed as the shortest decimal that reads back as the same float.
double tidy(float f) {
  if (!std::isfinite(f)) return double(f);
  if (f == 0) return 0.0;  // no "-0.0"
  char buf[32];
  // Widening 0.1f straight to double would print 0.10000000149011612. Its shortest float text is
  // "0.1", and reading that back as a double prints 0.1.
  auto r = std::to_chars(buf, buf + sizeof buf, f);
  double d = f;
  std::from_chars(buf, r.ptr, d);
  return d;
}

json to_json(const eng::value& v) {
  using V = eng::value;
  if (auto b = std::get_if<bool>(&v.v)) return *b;
  if (auto i = std::get_if<std::int64_t>(&v.v)) return *i;
  // JSON has no NaN or infinity, so they become null.
  if (auto d = std::get_if<double>(&v.v)) return std::isfinite(*d) ? json(*d) : json(nullptr);
  if (auto s = std::get_if<std::string>(&v.v)) return *s;
  if (auto x = std::get_if<eng::vec3>(&v.v)) return json::array({tidy(x->x), tidy(x->y), tidy(x->z)});
  if (auto c = std::get_if<eng::color>(&v.v)) return json::array({tidy(c->r), tidy(c->g), tidy(c->b), tidy(c->a)});
  // An enumeration value without a name prints its index instead.
  if (auto e = std::get_if<V::enum_value>(&v.v)) return e->name.empty() ? json(e->index) : json(e->name);
  if (auto p = std::get_if<V::object_path>(&v.v)) return p->path.empty() ? json(nullptr) : json(p->path);
  if (auto l = v.as_list()) {
    json a = json::array();
    for (const auto& e : *l) a.push_back(to_json(e));
    return a;
  }
  return nullptr;
}

std::string dump(const json& j) {
  // Texts from scripts and scenes may hold broken UTF-8: replace it rather than fail.
  return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

json entries(const eng::object_dump::entries& e) {
  json o = json::object();
  // A repeated key keeps its first place and takes the last value.
  for (const auto& [k, v] : e) o[k] = to_json(v);
  return o;
}

constexpr int k_max_depth = 32;

std::optional<eng::value> from_json(const json& j, int depth) {
  // With 32 nested brackets the innermost list is at depth 31 and its elements at 32, so a word
  // that passes the bracket_depth test passes here too.
  if (depth > k_max_depth) return std::nullopt;
  switch (j.type()) {
    case json::value_t::null:
      return eng::value();
    case json::value_t::boolean:
      return eng::value(j.get<bool>());
    case json::value_t::number_integer:
      return eng::value(j.get<std::int64_t>());
    case json::value_t::number_unsigned: {
      const auto u = j.get<std::uint64_t>();
      // Whole numbers without a minus sign arrive as unsigned. One past the int64 range, such as
      // 9223372036854775808, becomes a double rather than wrapping to a negative.
      if (u > std::uint64_t(INT64_MAX)) return eng::value(double(u));
      return eng::value(std::int64_t(u));
    }
    case json::value_t::number_float:
      return eng::value(j.get<double>());
    case json::value_t::string:
      return eng::value(j.get<std::string>());
    case json::value_t::array: {
      eng::value::list l;
      for (const auto& e : j) {
        auto v = from_json(e, depth + 1);
        // One bad element rejects the whole list.
        if (!v) return std::nullopt;
        l.push_back(std::move(*v));
      }
      return eng::value(std::move(l));
    }
    default:
      // JSON objects end up here, so [{"a":1}] gives no value.
      return std::nullopt;
  }
}

// Deepest bracket nesting of a list word, counted before parsing so deep input never recurses.
int bracket_depth(const std::string& s) {
  int depth = 0, deepest = 0;
  bool in_text = false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (in_text) {
      // The character after a backslash is skipped, so \" does not end the text. Brackets inside a
      // text do not count: ["[["] has depth 1.
      if (c == '\\')
        ++i;
      else if (c == '"')
        in_text = false;
    } else if (c == '"') {
      in_text = true;
    } else if (c == '[') {
      deepest = std::max(deepest, ++depth);
    } else if (c == ']') {
      --depth;
    }
  }
  return deepest;
}

}  // namespace

std::string json_line(const json_fields& fields) {
  json o = json::object();
  for (const auto& [k, v] : fields) o[k] = to_json(v);
  return dump(o);
}

std::string dump_line(const std::string& path, const eng::object_dump& d) {
  json comps = json::array();
  for (const auto& c : d.components) {
    json e = json::object();
    e["type"] = c.type;
    e["enabled"] = c.enabled;
    e["fields"] = entries(c.fields);
    e["operations"] = c.operations;
    comps.push_back(std::move(e));
  }
  return "{\"dump\":" + dump(json(path)) + ",\"object\":" + dump(entries(d.builtins)) +
         ",\"components\":" + dump(comps) + "}";
}

std::optional<eng::value> parse_value(const script_word& w) {
  if (w.quoted) return eng::value(w.text);
  const std::string& s = w.text;
  if (s == "null") return eng::value();
  if (s == "true") return eng::value(true);
  if (s == "false") return eng::value(false);
  if (!s.empty() && s[0] == '[') {
    if (bracket_depth(s) > k_max_depth) return std::nullopt;
    const json j = json::parse(s, nullptr, false);
    // Exceptions are off in the parse, so broken JSON comes back as a discarded value.
    if (j.is_discarded() || !j.is_array()) return std::nullopt;
    return from_json(j, 0);
  }
  const char* b = s.data();
  const char* e = s.data() + s.size();
  std::int64_t i = 0;
  // The whole word must be consumed: 12 is an integer, while 1.5 stops at the dot and falls
  // through to the decimal case. An integer too large for int64 also falls through and becomes a
  // double.
  if (auto r = std::from_chars(b, e, i); !s.empty() && r.ec == std::errc() && r.ptr == e) return eng::value(i);
  double d = 0;
  // from_chars also reads "inf" and "nan": those stay texts.
  const bool digits = !s.empty() && (std::isdigit(static_cast<unsigned char>(s.back())) || s.back() == '.');
  // 1e3 gives 1000. from_chars takes no leading plus, so +5 stays a text.
  if (auto r = std::from_chars(b, e, d); digits && r.ec == std::errc() && r.ptr == e) return eng::value(d);
  return eng::value(s);
}

}  // namespace app
