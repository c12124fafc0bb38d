#pragma once
// Pixels of every texture the renderer may draw, kept on the CPU: images from asset files (decoded on
// first use) and images made at run time (text). A backend uploads a texture when it first draws it
// and again whenever its version changes. One store per process, main thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace eng {

struct texture_image {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // 8-bit RGBA, rows top first
  std::uint64_t version = 0;       // changes with the pixels
  bool smooth = true;              // linear filtering (false: nearest)
  bool repeat = true;              // wraps outside 0..1 (false: clamps)
};

class texture_store {
 public:
  // The texture of an image file below the asset root (PNG, JPEG, ...), decoded once; -1 (logged
  // once) when it cannot be read.
  int image(std::string_view asset_path);
  // A new texture of these pixels; returns its id.
  int create(int width, int height, std::vector<std::uint8_t> rgba, bool smooth = true, bool repeat = false);
  // Replaces the pixels of a texture made by create.
  void update(int id, int width, int height, std::vector<std::uint8_t> rgba);
  // Frees a texture made by create; its id may be given out again.
  void release(int id);
  // The texture with this id, or null.
  const texture_image* find(int id) const;
  // A white 1x1 texture.
  int white();

  static texture_store& get();

 private:
  int put(texture_image img);
  std::vector<texture_image> images_;
  std::vector<bool> used_;
  std::vector<int> free_;
  std::unordered_map<std::string, int> by_path_;
  std::uint64_t next_version_ = 1;
  int white_ = -1;
};

// Decodes an image file into 8-bit RGBA, rows top first; false when it cannot.
bool decode_image_file(const std::string& file, int& width, int& height, std::vector<std::uint8_t>& rgba);

}  // namespace eng
