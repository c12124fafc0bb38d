#pragma once
// The screen as the UI sees it: its size in pixels (the input's screen) and the safe area that the
// platform reports (the part not covered by notches, rounded corners or system bars).
#include "engine/core/math.h"
#include "engine/render/overlay.h"

namespace eng {

// Pixels cut from each edge of the screen for the safe area.
struct safe_insets {
  float left = 0, top = 0, right = 0, bottom = 0;
};

// Size of the screen, pixels (the current runtime's input screen; 720x1280 without a runtime).
vec2 ui_screen_size();
// The safe area of the screen, pixels, origin top left.
screen_rect ui_safe_area();
// Sets the safe area's insets (the platform, the --safe-area option, tests); zero by default.
void set_safe_insets(const safe_insets& s);
const safe_insets& current_safe_insets();

}  // namespace eng
