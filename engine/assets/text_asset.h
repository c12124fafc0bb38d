#pragma once
// Text assets by path below the asset root ("tables/value.csv" or "value" for the tables folder).
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// Folder that holds the game's assets (default: the source tree's assets/ or ./assets).
const std::string& asset_root();
void set_asset_root(std::string root);

// Whole text of the file at `relative_path` below the asset root, or nothing when it cannot be read
// (one log line names the file).
std::optional<std::string> read_text_asset(std::string_view relative_path);
// Whether a file exists at `relative_path` below the asset root.
bool asset_exists(std::string_view relative_path);

}  // namespace eng
