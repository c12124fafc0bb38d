#include "engine/ui/text.h"

#include <cmath>

#include "engine/render/texture_store.h"

namespace eng {

text_cache& text_cache::get() {
  // Never destroyed: held textures are released into a texture store that may be gone at exit.
  static text_cache* c = new text_cache;
  return *c;
}

const text_texture& text_cache::get(std::string_view utf8, int pixel_size, text_align align) {
  return *acquire(utf8, pixel_size, align);
}

void text_cache::evict() {
  // The least recently used text that no element holds goes; held ones stay whatever the count.
  for (auto it = entries_.end(); it != entries_.begin();) {
    --it;
    if (it->tex.use_count() > 1) continue;
    index_.erase(it->key);
    entries_.erase(it);
    return;
  }
}

std::shared_ptr<const text_texture> text_cache::acquire(std::string_view utf8, int pixel_size, text_align align) {
  std::string key = std::to_string(pixel_size) + "/" + std::to_string(int(align)) + "/";
  key.append(utf8);
  if (auto it = index_.find(key); it != index_.end()) {
    entries_.splice(entries_.begin(), entries_, it->second);
    return entries_.front().tex;
  }
  if (entries_.size() >= capacity) evict();
  entry e;
  e.key = key;
  // The texture is released when the last holder (the cache or an element) lets go of it.
  e.tex = std::shared_ptr<text_texture>(new text_texture, [](text_texture* t) {
    if (t->texture >= 0) texture_store::get().release(t->texture);
    delete t;
  });
  text_image img;
  if (font_library::get().render(utf8, pixel_size, align, img)) {
    e.tex->width = img.width;
    e.tex->height = img.height;
    e.tex->texture = texture_store::get().create(img.width, img.height, std::move(img.rgba), true, false);
  }
  ++rasterised_;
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
