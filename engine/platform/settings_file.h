#pragma once
// Settings files of the platform services (assets/services/*.settings): flat JSON objects of texts
// (named .settings so that the content check, which loads every .json as a template, leaves them be).
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// The text values of the settings file at an asset path; nothing (one log line) when the file is
// missing or is not one JSON object. Values that are not texts are left out.
std::optional<std::map<std::string, std::string>> read_settings(std::string_view asset_path);
// The same from the text of a file (no log).
std::optional<std::map<std::string, std::string>> parse_settings(std::string_view json_text);

}  // namespace eng
