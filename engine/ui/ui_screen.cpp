/*
 * Supplies the screen's size and its safe area, worked out on each call from one shared set of
 * insets.
 */
#include "engine/ui/ui_screen.h"

#include <algorithm>

#include "engine/input/input_system.h"

namespace eng {

namespace {
safe_insets& insets() {
  static safe_insets s;
  return s;
}
}  // namespace

vec2 ui_screen_size() { return runtime::current() ? input().screen_size() : vec2(720, 1280); }

screen_rect ui_safe_area() {
  const vec2 s = ui_screen_size();
  const safe_insets& i = insets();
  // Oversized insets give an empty area, never a negative size, and negative ones count as 0.
  const float l = std::clamp(i.left, 0.0f, s.x), t = std::clamp(i.top, 0.0f, s.y);
  return {l, t, std::max(0.0f, s.x - l - std::max(0.0f, i.right)), std::max(0.0f, s.y - t - std::max(0.0f, i.bottom))};
}

void set_safe_insets(const safe_insets& s) { insets() = s; }
const safe_insets& current_safe_insets() { return insets(); }

}  // namespace eng
