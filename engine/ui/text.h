#pragma once
// Texts for the UI: UTF-8 with line breaks, any mix of Latin, Korean, Japanese and Chinese (see
// engine/render/font.h for the fonts). Rasterised texts are cached as textures and kept while used.
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/math.h"
#include "engine/render/font.h"

namespace eng {

struct text_style {
  float size = 32;         // font size, pixels (a line is about 1.2 times as tall)
  color tint{1, 1, 1, 1};  // text colour
  text_align align = text_align::left;
};

// A rasterised text: a texture of white glyphs and its size in pixels.
struct text_texture {
  int texture = -1;  // texture-store id, -1 when nothing could be drawn
  int width = 0, height = 0;
};

class text_cache {
 public:
  // The texture of this text at this size and alignment, made on first use.
  const text_texture& get(std::string_view utf8, int pixel_size, text_align align);
  // The same texture as a shared handle: it stays valid (never evicted) while a handle holds it.
  std::shared_ptr<const text_texture> acquire(std::string_view utf8, int pixel_size, text_align align);
  // Number of texts rasterised since the start (cache misses).
  std::size_t rasterised() const { return rasterised_; }
  // Number of cached texts.
  std::size_t size() const { return entries_.size(); }
  // Unused texts kept at most; the least recently used go first.
  static constexpr std::size_t capacity = 256;

  static text_cache& get();

 private:
  struct entry {
    std::string key;
    std::shared_ptr<text_texture> tex;
  };
  std::list<entry> entries_;  // most recently used first
  std::unordered_map<std::string, std::list<entry>::iterator> index_;
  std::size_t rasterised_ = 0;
  void evict();
};

// Width and height a text takes, pixels.
vec2 measure_text(std::string_view utf8, const text_style& style);

}  // namespace eng
