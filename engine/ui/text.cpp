#include "engine/ui/text.h"

#include <cmath>

#include "engine/render/texture_store.h"

namespace eng {

text_cache& text_cache::get() {
  static text_cache c;
  return c;
}

const text_texture& text_cache::get(std::string_view utf8, int pixel_size, text_align align) {
  std::string key = std::to_string(pixel_size) + "/" + std::to_string(int(align)) + "/";
  key.append(utf8);
  if (auto it = index_.find(key); it != index_.end()) {
    entries_.splice(entries_.begin(), entries_, it->second);
    return entries_.front().tex;
  }
  if (entries_.size() >= capacity) {
    entry& old = entries_.back();
    if (old.tex.texture >= 0) texture_store::get().release(old.tex.texture);
    index_.erase(old.key);
    entries_.pop_back();
  }
  entry e;
  e.key = key;
  text_image img;
  if (font_library::get().render(utf8, pixel_size, align, img)) {
    e.tex.width = img.width;
    e.tex.height = img.height;
    e.tex.texture = texture_store::get().create(img.width, img.height, std::move(img.rgba), true, false);
  }
  entries_.push_front(std::move(e));
  index_[entries_.front().key] = entries_.begin();
  return entries_.front().tex;
}

vec2 measure_text(std::string_view utf8, const text_style& style) {
  int w = 0, h = 0;
  font_library::get().measure(utf8, int(std::lround(style.size)), w, h);
  return {float(w), float(h)};
}

}  // namespace eng
