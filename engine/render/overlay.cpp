/*
 * Clips one screen rectangle to another by keeping the inner edges.
 */
#include "engine/render/overlay.h"

#include <algorithm>

namespace eng {

screen_rect screen_rect::intersect(const screen_rect& o) const {
  const float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
  const float x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
  // Rectangles that do not overlap get a zero size, never a negative one.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace eng
