#pragma once
// Text assets by path below the asset root ("tables/value.csv" or "value" for the tables folder).
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// Folder that holds the game's assets (default: the source tree's assets/ or ./assets).
const std::string& asset_root();
void set_asset_root(std::string root);

// A further folder searched after the asset root (files made at build time, such as sounds).
void add_asset_search_root(std::string root);
// Full path of the file at `relative_path` in the first root that has it, or nothing.
std::optional<std::string> resolve_asset_path(std::string_view relative_path);

// Whole text of the file at `relative_path` below the asset root, or nothing when it cannot be read
// (one log line names the file).
std::optional<std::string> read_text_asset(std::string_view relative_path);
// Whether a file exists at `relative_path` below the asset root.
bool asset_exists(std::string_view relative_path);

}  // namespace eng
