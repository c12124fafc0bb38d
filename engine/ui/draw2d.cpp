/*
 * Turns rectangles, images and texts into overlay quads. Every shape ends in the image() overload
 * that takes a texture id, which drops what cannot be seen and stamps the current clip on the
 * rest.
 */
#include "engine/ui/draw2d.h"

#include <cmath>

#include "engine/render/texture_store.h"

namespace eng {

screen_rect draw2d::clip() const { return clips_.empty() ? overlay_quad{}.clip : clips_.back(); }

// Stores the intersection with the current clip, so nested clips can only narrow and pop_clip()
// just drops the last entry.
void draw2d::push_clip(const screen_rect& r) { clips_.push_back(clip().intersect(r)); }

void draw2d::pop_clip() {
  if (!clips_.empty()) clips_.pop_back();
}

// Texture -1 marks a quad without a texture.
void draw2d::rect(const screen_rect& r, color c) { image(r, -1, c); }

void draw2d::image(const screen_rect& r, int texture, color tint, vec4 uv) {
  if (r.empty() || tint.a <= 0) return;
  overlay_quad q;
  q.rect = r;
  q.uv = uv;
  q.tint = tint;
  q.texture = texture;
  q.clip = clip();
  if (q.rect.intersect(q.clip).empty()) return;
  out_.add(q);
}

void draw2d::image(const screen_rect& r, std::string_view asset_path, color tint) {
  const int t = texture_store::get().image(asset_path);
  if (t >= 0) image(r, t, tint);
}

vec2 draw2d::text(std::string_view utf8, const screen_rect& box, const text_style& style) {
  const text_texture& t = text_cache::get().get(utf8, int(std::lround(style.size)), style.align);
  if (t.texture < 0) return vec2(0);
  float x = box.x;
  // A text 41 wide in a box at x 10, width 100, gets 39.5, rounded to 40 below. A text wider than
  // the box sticks out; only the clip stack cuts it.
  if (style.align == text_align::center) x = box.x + (box.w - float(t.width)) / 2;
  if (style.align == text_align::right) x = box.x + box.w - float(t.width);
  // Whole pixels keep the glyphs as sharp as they were rasterised.
  image({std::round(x), std::round(box.y), float(t.width), float(t.height)}, t.texture, style.tint);
  return {float(t.width), float(t.height)};
}

}  // namespace eng
