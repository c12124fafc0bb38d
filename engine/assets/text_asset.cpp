#include "engine/assets/text_asset.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"

namespace eng {

namespace {
std::string& root_ref() {
  static std::string root = "assets";
  return root;
}

// Refuses paths that would leave the asset root.
bool safe_relative(std::string_view p) {
  if (p.empty() || p.front() == '/') return false;
  std::filesystem::path path{std::string(p)};
  for (const auto& part : path)
    if (part == "..") return false;
  return true;
}
}  // namespace

const std::string& asset_root() { return root_ref(); }
void set_asset_root(std::string root) { root_ref() = std::move(root); }

std::optional<std::string> read_text_asset(std::string_view rel) {
  if (!safe_relative(rel)) {
    log("assets", "refused asset path '", rel, "'");
    return std::nullopt;
  }
  const std::filesystem::path full = std::filesystem::path(asset_root()) / std::string(rel);
  std::ifstream in(full, std::ios::binary);
  if (!in) {
    log("assets", "cannot read ", full.string());
    return std::nullopt;
  }
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool asset_exists(std::string_view rel) {
  if (!safe_relative(rel)) return false;
  std::error_code ec;
  return std::filesystem::is_regular_file(std::filesystem::path(asset_root()) / std::string(rel), ec);
}

}  // namespace eng
