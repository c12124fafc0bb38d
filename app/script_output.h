#pragma once
// The JSON lines the automation interface prints, and script values read from words. Vectors print as
// [x, y, z], colours as [r, g, b, a], enumerations as their names, objects as their path or null.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/script_words.h"
#include "engine/core/field_access.h"
#include "engine/core/value.h"

namespace app {

using json_fields = std::vector<std::pair<std::string, eng::value>>;

// One JSON object on one line (no newline), keys in the given order.
std::string json_line(const json_fields& fields);
// {"dump":PATH,"object":{built-ins},"components":[{"type":..,"enabled":..,"fields":{..},"operations":[..]}]}
std::string dump_line(const std::string& path, const eng::object_dump& d);
// A script value: quoted words are texts; null, true, false, whole and decimal numbers, [JSON lists];
// any other word is a text (enumeration names, paths). Nothing for a list that does not parse.
std::optional<eng::value> parse_value(const script_word& w);

}  // namespace app
