/*
 * Turns relative asset paths into files and reads them whole. A path is first checked for its
 * form, then tried below the main root and after that below the extra roots in the order they were
 * added; the first regular file wins. The roots are process-wide state shared by every lookup.
 */
#include "engine/assets/text_asset.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/core/log.h"

namespace eng {

namespace {
std::string& root_ref() {
  static std::string root = "assets";
  return root;
}

std::vector<std::string>& extra_roots() {
  static std::vector<std::string> roots;
  return roots;
}

// Refuses paths that would leave the asset root.
bool safe_relative(std::string_view p) {
  if (p.empty() || p.front() == '/') return false;
  std::filesystem::path path{std::string(p)};
  // Compares whole path components: "a/../b" is refused, while "a..b.csv" passes.
  for (const auto& part : path)
    if (part == "..") return false;
  return true;
}
}  // namespace

const std::string& asset_root() { return root_ref(); }
void set_asset_root(std::string root) { root_ref() = std::move(root); }

void add_asset_search_root(std::string root) {
  for (auto& r : extra_roots())
    if (r == root) return;
  extra_roots().push_back(std::move(root));
}

std::optional<std::string> resolve_asset_path(std::string_view rel) {
  if (!safe_relative(rel)) return std::nullopt;
  // With an error code, a failing file check counts as "not found" instead of throwing.
  std::error_code ec;
  auto first = std::filesystem::path(asset_root()) / std::string(rel);
  if (std::filesystem::is_regular_file(first, ec)) return first.string();
  for (auto& r : extra_roots()) {
    auto p = std::filesystem::path(r) / std::string(rel);
    if (std::filesystem::is_regular_file(p, ec)) return p.string();
  }
  return std::nullopt;
}

std::optional<std::string> read_text_asset(std::string_view rel) {
  // resolve_asset_path() makes the same check, but silently; repeating it here gives a refused
  // path its own log line.
  if (!safe_relative(rel)) {
    log("assets", "refused asset path '", rel, "'");
    return std::nullopt;
  }
  auto full = resolve_asset_path(rel);
  if (!full) {
    log("assets", "cannot read ", (std::filesystem::path(asset_root()) / std::string(rel)).string());
    return std::nullopt;
  }
  // Binary mode keeps the bytes as stored, without newline translation.
  std::ifstream in(*full, std::ios::binary);
  if (!in) {
    log("assets", "cannot read ", *full);
    return std::nullopt;
  }
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool asset_exists(std::string_view rel) { return resolve_asset_path(rel).has_value(); }

}  // namespace eng
