#pragma once
// 2D quads drawn over the 3D frame, in screen pixels with the origin at the top left, in the order
// added. Each quad is a texture (or plain colour) tinted by a colour and cut to a clip rectangle.
#include <vector>

#include "engine/core/math.h"

namespace eng {

// A screen rectangle in pixels: left, top, width, height.
struct screen_rect {
  float x = 0, y = 0, w = 0, h = 0;
  bool operator==(const screen_rect&) const = default;
  bool empty() const { return !(w > 0 && h > 0); }
  // The part of this rectangle inside o.
  screen_rect intersect(const screen_rect& o) const;
};

struct overlay_quad {
  screen_rect rect;                    // where it is drawn
  vec4 uv{0, 0, 1, 1};                 // texture corners: u0, v0 (top left), u1, v1 (bottom right)
  color tint{1, 1, 1, 1};              // multiplies the texture
  int texture = -1;                    // texture-store id; -1 draws the tint alone
  screen_rect clip{0, 0, 1e9f, 1e9f};  // pixels outside are not drawn
};

class overlay_list {
 public:
  void add(const overlay_quad& q) { quads_.push_back(q); }
  const std::vector<overlay_quad>& quads() const { return quads_; }
  void clear() { quads_.clear(); }

 private:
  std::vector<overlay_quad> quads_;
};

}  // namespace eng
