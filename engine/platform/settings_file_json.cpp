/*
 * Reads flat settings in two layers: parse_settings judges the text silently, and read_settings
 * fetches the asset, passes its text on and logs a refusal.
 */
#include <nlohmann/json.hpp>

#include "engine/assets/text_asset.h"
#include "engine/core/log.h"
#include "engine/platform/settings_file.h"

namespace eng {

std::optional<std::map<std::string, std::string>> parse_settings(std::string_view json_text) {
  // The false argument turns parse exceptions off, so malformed text yields a discarded value.
  const auto j = nlohmann::json::parse(json_text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  std::map<std::string, std::string> out;
  for (const auto& [k, v] : j.items())
    if (v.is_string()) out[k] = v.get<std::string>();
  return out;
}

std::optional<std::map<std::string, std::string>> read_settings(std::string_view asset_path) {
  const auto text = read_text_asset(asset_path);
  if (!text) return std::nullopt;
  auto s = parse_settings(*text);
  if (!s) log("settings", "'", asset_path, "' is not a settings file (one JSON object)");
  return s;
}

}  // namespace eng
