/*
 * Answers what a clip states and holds the backend choice for the whole process. Figures
 * registered under an asset path are looked up before the path is resolved, so they work without a
 * file on disk.
 */
#include "engine/platform/video_decoder.h"

#include <map>

#include "engine/assets/text_asset.h"

namespace eng {

namespace {
std::map<std::string, clip_info>& registered() {
  static std::map<std::string, clip_info> m;
  return m;
}
video_backend_kind g_backend = video_backend_kind::decode;
}  // namespace

// Defined with the FFmpeg code, so this source needs none of its headers.
std::optional<clip_info> probe_clip_file(const std::string& file);

std::optional<clip_info> probe_clip(const std::string& asset_path) {
  if (auto it = registered().find(asset_path); it != registered().end()) return it->second;
  const auto file = resolve_asset_path(asset_path);
  if (!file) return std::nullopt;
  return probe_clip_file(*file);
}

void set_clip_info(const std::string& asset_path, std::optional<clip_info> info) {
  if (info) {
    registered()[asset_path] = *info;
  } else {
    registered().erase(asset_path);
  }
}

void set_video_backend(video_backend_kind k) { g_backend = k; }
video_backend_kind video_backend() { return g_backend; }

}  // namespace eng
