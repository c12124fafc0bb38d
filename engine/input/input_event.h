#pragma once
// What an input backend (the window, the automation script) reports: pointer events in screen pixels
// with the origin at the top left, and the back key.
#include "engine/core/math.h"

namespace eng {

// Where a pointer event came from. Touches are hit-tested against the UI; the mouse never counts as
// over the UI for the game's pointer test.
enum class pointer_source { touch, mouse };

struct input_event {
  enum class kind { pointer_down, pointer_move, pointer_up, back_key };
  kind type = kind::pointer_down;
  pointer_source source = pointer_source::touch;
  int finger = 0;       // small finger id of a touch (see finger_slots); ignored for the mouse (left button)
  vec2 position{0};     // screen pixels, origin top left; ignored for the back key
  bool by_key = false;  // a mouse press made by a key that stands in for the button (never hits the UI)
  bool is_touch() const { return source == pointer_source::touch; }
};

}  // namespace eng
