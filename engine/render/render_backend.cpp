/*
 * Counts a frame's draw calls without drawing, and fits one picture size inside another.
 */
#include "engine/render/render_backend.h"

#include <algorithm>
#include <cmath>

#include "engine/render/frame_builder.h"

namespace eng {

bool null_backend::draw(const render_frame& f) {
  calls_ = draw_calls_of(f);
  return true;
}

pixel_rect letterbox(int src_w, int src_h, int dst_w, int dst_h) {
  if (src_w <= 0 || src_h <= 0 || dst_w <= 0 || dst_h <= 0) return {};
  // The tighter axis sets the scale: 720x1280 in 1920x1080 gives 0.84375, so 608x1080 at x 656.
  const double s = std::min(double(dst_w) / src_w, double(dst_h) / src_h);
  pixel_rect r;
  r.w = std::max(1, int(std::lround(src_w * s)));
  r.h = std::max(1, int(std::lround(src_h * s)));
  r.x = (dst_w - r.w) / 2;
  r.y = (dst_h - r.h) / 2;
  return r;
}

}  // namespace eng
