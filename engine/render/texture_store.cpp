/*
 * Hands out integer ids that index two parallel arrays, one of images and one of in-use flags.
 * File images pass through a path cache and run-time images come straight from the caller; both
 * end in put, which takes the last freed slot before it grows the arrays. One counter stamps
 * versions for the whole store, so new pixels under a reused id still carry a new version.
 */
#include "engine/render/texture_store.h"

#include "engine/assets/text_asset.h"
#include "engine/core/log.h"

namespace eng {

texture_store& texture_store::get() {
  static texture_store s;
  return s;
}

int texture_store::put(texture_image img) {
  img.version = next_version_++;
  if (!free_.empty()) {
    const int id = free_.back();
    free_.pop_back();
    images_[std::size_t(id)] = std::move(img);
    used_[std::size_t(id)] = true;
    return id;
  }
  images_.push_back(std::move(img));
  used_.push_back(true);
  return int(images_.size() - 1);
}

int texture_store::image(std::string_view asset_path) {
  const std::string key(asset_path);
  // A failed path is cached as -1, so it is neither decoded nor logged again.
  if (auto it = by_path_.find(key); it != by_path_.end()) return it->second;
  int id = -1;
  const auto file = resolve_asset_path(asset_path);
  texture_image img;
  if (file && decode_image_file(*file, img.width, img.height, img.rgba)) {
    id = put(std::move(img));
  } else {
    log("render", "cannot read texture ", key);
  }
  by_path_[key] = id;
  return id;
}

int texture_store::create(int width, int height, std::vector<std::uint8_t> rgba, bool smooth, bool repeat) {
  texture_image img;
  img.width = width;
  img.height = height;
  img.rgba = std::move(rgba);
  img.smooth = smooth;
  img.repeat = repeat;
  return put(std::move(img));
}

void texture_store::update(int id, int width, int height, std::vector<std::uint8_t> rgba) {
  if (id < 0 || std::size_t(id) >= images_.size() || !used_[std::size_t(id)]) return;
  texture_image& img = images_[std::size_t(id)];
  img.width = width;
  img.height = height;
  img.rgba = std::move(rgba);
  img.version = next_version_++;
}

void texture_store::release(int id) {
  // The white texture is shared through white_, so releasing it is ignored.
  if (id < 0 || std::size_t(id) >= images_.size() || !used_[std::size_t(id)] || id == white_) return;
  images_[std::size_t(id)] = {};
  used_[std::size_t(id)] = false;
  free_.push_back(id);
}

const texture_image* texture_store::find(int id) const {
  if (id < 0 || std::size_t(id) >= images_.size() || !used_[std::size_t(id)]) return nullptr;
  // Points into the vector: a later put that grows images_ leaves it dangling.
  return &images_[std::size_t(id)];
}

int texture_store::white() {
  if (white_ < 0) white_ = create(1, 1, {255, 255, 255, 255}, false, true);
  return white_;
}

}  // namespace eng
