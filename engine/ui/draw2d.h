#pragma once
// 2D drawing for the UI: coloured and textured rectangles and texts in screen pixels (origin top
// left), cut to a stack of clip rectangles, added to the renderer's overlay in drawing order.
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/overlay.h"
#include "engine/ui/text.h"

namespace eng {

class draw2d {
 public:
  explicit draw2d(overlay_list& out) : out_(out) {}

  // A plain rectangle.
  void rect(const screen_rect& r, color c);
  // A texture (texture-store id) stretched over r, tinted; uv: u0, v0 (top left), u1, v1.
  void image(const screen_rect& r, int texture, color tint = {}, vec4 uv = {0, 0, 1, 1});
  // An image file below the asset root stretched over r, tinted.
  void image(const screen_rect& r, std::string_view asset_path, color tint = {});
  // Text inside box: lines aligned by style.align, the first line at the top of the box; returns the
  // size the text takes, pixels. Nothing is drawn when no font is found.
  vec2 text(std::string_view utf8, const screen_rect& box, const text_style& style);

  // From here on, only what lies inside r (and inside the clip before it) is drawn.
  void push_clip(const screen_rect& r);
  void pop_clip();
  // The current clip rectangle.
  screen_rect clip() const;

 private:
  overlay_list& out_;
  std::vector<screen_rect> clips_;
};

}  // namespace eng
