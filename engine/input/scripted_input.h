#pragma once
// The automation's input backend: script commands become input events for the current runtime's
// input, latched at the next frame like a device's events.
#include <map>

#include "engine/core/math.h"

namespace eng {

class scripted_input {
 public:
  // A touch goes down at a screen point (pixels, origin top left).
  void touch_down(vec2 position, int finger = 0);
  // A held touch moves; ignored when that finger is not down.
  void touch_move(vec2 position, int finger = 0);
  // A held touch goes up where it was; ignored when that finger is not down.
  void touch_up(int finger = 0);
  // The left mouse button goes down at a screen point.
  void mouse_down(vec2 position);
  // The left mouse button goes up where the mouse was.
  void mouse_up();
  // The back key goes down (it counts as pressed for one frame).
  void back_key();
  bool finger_down(int finger) const { return fingers_.count(finger) != 0; }

 private:
  std::map<int, vec2> fingers_;
  vec2 mouse_{0};
};

}  // namespace eng
