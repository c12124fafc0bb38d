#pragma once
// Whether any current touch is over a user-interface element, for the code that reads raw touches
// (the hero's steering, the main menu's touch-to-start). The mouse never counts as over the UI.
#include <functional>

#include "engine/core/math.h"

class ui_pointerState {
 public:
  // The UI's hit test for one touch: finger id and screen point (pixels, origin top left); true when
  // the touch is over an element that blocks the pointer. None (the default): the UI event system answers.
  using hit_test = std::function<bool(int finger_id, eng::vec2 position)>;

  // True when at least one current touch of the input (one that ended in this frame too) is over UI.
  static bool isPointerOnUI();
  // Installs (or, with an empty function, removes) the UI's hit test.
  static void set_hit_test(hit_test t);
};
