/*
 * Builds the ordered list of font paths: entries from the BD_FONTS variable come first, then at
 * most one path for each known file name. A known name is looked up in the fixed paths, and only
 * if none of them exists are the font directories walked. File system errors land in an error_code
 * instead of being thrown, so a missing directory merely yields fewer fonts.
 */
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "engine/render/font.h"

namespace eng {

namespace {

// The chain's fonts by file name, and the places Debian and other systems keep them.
constexpr const char* k_known[] = {"DejaVuSans.ttf", "wqy-microhei.ttc"};
constexpr const char* k_usual[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                   "/usr/share/fonts/dejavu/DejaVuSans.ttf",
                                   "/usr/share/fonts/TTF/DejaVuSans.ttf",
                                   "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
                                   "/usr/share/fonts/wqy-microhei/wqy-microhei.ttc",
                                   "/usr/share/fonts/wenquanyi/wqy-microhei/wqy-microhei.ttc"};

// Returns the first match in directory order, which is unspecified, or an empty string. An error
// during the walk ends it as if nothing had matched.
std::string search(const std::filesystem::path& dir, std::string_view file) {
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) return {};
  for (auto it = std::filesystem::recursive_directory_iterator(dir, ec); !ec && it != std::filesystem::end(it);
       it.increment(ec))
    if (it->path().filename() == file) return it->path().string();
  return {};
}

}  // namespace

std::vector<std::string> find_system_fonts() {
  std::vector<std::string> out;
  std::error_code ec;
  if (const char* extra = std::getenv("BD_FONTS")) {
    std::string_view s(extra);
    while (!s.empty()) {
      const std::size_t c = s.find(':');
      const std::string f(s.substr(0, c));
      if (!f.empty() && std::filesystem::is_regular_file(f, ec)) out.push_back(f);
      // Without a further colon the view becomes empty and ends the loop. "a::b" gives "a", "" and
      // "b", and the empty piece is skipped above.
      s = c == std::string_view::npos ? std::string_view() : s.substr(c + 1);
    }
  }
  for (const char* name : k_known) {
    std::string found;
    for (const char* p : k_usual)
      if (std::filesystem::path(p).filename() == name && std::filesystem::is_regular_file(p, ec)) {
        found = p;
        break;
      }
    if (found.empty()) {
      std::vector<std::filesystem::path> dirs = {"/usr/share/fonts", "/usr/local/share/fonts"};
      if (const char* home = std::getenv("HOME")) {
        dirs.push_back(std::filesystem::path(home) / ".local/share/fonts");
        dirs.push_back(std::filesystem::path(home) / ".fonts");
      }
      // The first directory with a match wins; the later ones are not walked.
      for (const auto& d : dirs)
        if (found.empty()) found = search(d, name);
    }
    if (!found.empty()) out.push_back(found);
  }
  return out;
}

}  // namespace eng
