/*
 * Sorts the rows of a table into one map per value type, so that a getter is a plain lookup with
 * no parsing. load() reads each row's type letter, converts the text and files it under its code;
 * text that does not convert leaves a log line and no entry. The maps are separate, so one code
 * may exist in several types, and asking through the getter of another type gives that getter's
 * default, not a conversion.
 */
#include "src/data/value_manager.h"

#include <charconv>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/singletons.h"

BD_REGISTER_COMPONENT(value_manager);

value_manager* value_manager::instance = nullptr;
csv_table value_manager::ar;
std::map<std::string, std::int32_t, std::less<>> value_manager::dic_int;
std::map<std::string, float, std::less<>> value_manager::dic_float;
std::map<std::string, decimal, std::less<>> value_manager::dic_decimal;
std::map<std::string, std::string, std::less<>> value_manager::dic_string;
std::map<std::string, bool, std::less<>> value_manager::dic_bool;
std::map<std::string, std::int64_t, std::less<>> value_manager::dic_long;

namespace {
// Returns a copy, so callers hold no reference into a map that load() may clear. The maps compare
// with std::less<>, which lets a string_view key be searched without building a string.
template <class M, class K>
auto find_or(const M& m, K key, typename M::mapped_type def) {
  auto it = m.find(key);
  return it == m.end() ? def : it->second;
}

template <class M, class V>
void put(M& m, const std::string& code, V v, char type) {
  if (!m.emplace(code, std::move(v)).second) eng::log("value", "second row for code '", code, "' of type ", type, " ignored");
}

bool parse_long(std::string_view s, std::int64_t& out) {
  std::size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  // from_chars accepts a leading '-' but no '+', so a plus sign is stepped over by hand.
  if (b < e && s[b] == '+') ++b;
  if (b == e) return false;
  auto r = std::from_chars(s.data() + b, s.data() + e, out);
  // Both tests are needed: a number too large for 64 bits sets ec, while "12x" parses as 12 but
  // stops short of the end.
  return r.ec == std::errc() && r.ptr == s.data() + e;
}
}  // namespace

std::int32_t value_manager::getInt(std::string_view c) { return find_or(dic_int, c, 0); }
float value_manager::getFloat(std::string_view c) { return find_or(dic_float, c, 0.0f); }
decimal value_manager::getDecimal(std::string_view c) { return find_or(dic_decimal, c, decimal{}); }
std::string value_manager::getStr(std::string_view c) { return find_or(dic_string, c, std::string()); }
bool value_manager::getBool(std::string_view c) { return find_or(dic_bool, c, false); }
std::int64_t value_manager::getLong(std::string_view c) { return find_or(dic_long, c, std::int64_t{1}); }

void value_manager::load(const csv_table& table) {
  ar = table;
  // The maps are emptied first because put() does not overwrite: old entries would otherwise win
  // over the new table's rows.
  dic_int.clear();
  dic_float.clear();
  dic_decimal.clear();
  dic_string.clear();
  dic_bool.clear();
  dic_long.clear();
  const eng::number_format fmt = eng::device_number_format();
  for (const csv_row& row : table) {
    auto code = row.find("code"), type = row.find("type"), val = row.find("value");
    if (code == row.end() || type == row.end() || val == row.end()) continue;
    const std::string& c = code->second.text();
    const std::string& t = type->second.text();
    const std::string& v = val->second.text();
    if (c.empty() || t.empty() || v.empty()) continue;
    bool ok = true;
    if (t == "i") {
      std::int32_t i = 0;
      ok = parse_cell_int(v, i);
      if (ok) put(dic_int, c, i, 'i');
    } else if (t == "f") {
      double d = 0;
      // The tables are written with a decimal point: a device format that refuses it falls back.
      ok = eng::parse_float_any(v, fmt, d);
      if (ok) put(dic_float, c, float(d), 'f');
    } else if (t == "d") {
      decimal d;
      ok = decimal::parse(v, fmt, d) || decimal::parse(v, eng::invariant_number_format(), d);
      if (ok) put(dic_decimal, c, d, 'd');
    } else if (t == "s") {
      put(dic_string, c, v, 's');
    } else if (t == "b") {
      // Only the exact text "1" is true; "true" or " 1" is stored as false, with no log line.
      put(dic_bool, c, v == "1", 'b');
    } else if (t == "l") {
      std::int64_t l = 0;
      ok = parse_long(v, l);
      if (ok) put(dic_long, c, l, 'l');
    }
    // A type letter outside the six leaves ok true, so such a row is passed over silently.
    if (!ok) eng::log("value", "value '", v, "' of code '", c, "' does not read as type ", t, "; row skipped");
  }
}

void value_manager::on_create() {
  instance = this;
  eng::set_singleton("value_manager", this);
  load(CSVReader::Read("value"));
}

void value_manager::visit(eng::field_visitor& v) {
  v.op("getInt", [](std::string c) { return getInt(c); });
  v.op("getFloat", [](std::string c) { return getFloat(c); });
  v.op("getDecimal", [](std::string c) { return getDecimal(c).text(eng::device_number_format()); });
  v.op("getStr", [](std::string c) { return getStr(c); });
  v.op("getBool", [](std::string c) { return getBool(c); });
  v.op("getLong", [](std::string c) { return getLong(c); });
}
