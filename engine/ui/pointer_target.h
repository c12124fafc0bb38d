#pragma once
// What the event system tells the elements that take pointers (buttons, fields, scroll views).
// Positions are screen pixels, origin top left.
#include "engine/core/math.h"

namespace eng {

// The mouse's pointer id in pointer events (touches use their finger ids, 0 and up).
inline constexpr int mouse_pointer_id = -1;

struct pointer_event {
  int pointer = 0;         // finger id, or mouse_pointer_id
  vec2 position{0};        // where the pointer is now
  vec2 press_position{0};  // where it went down
  vec2 delta{0};           // movement since the last event of this pointer
  float canvas_scale = 1;  // screen pixels per canvas unit of the element's canvas
};

// A press handler: the event system gives a press to the nearest element at or above the hit one
// that is a pointer_target; it keeps the press until release, or until a drag_target takes it.
class pointer_target {
 public:
  virtual ~pointer_target() = default;
  // Whether it reacts now (false: the press still lands on it, but nothing happens).
  virtual bool reacts() const { return true; }
  virtual void on_pointer_down(const pointer_event& e) { (void)e; }
  // The press ended; `inside`: over this element (a click follows).
  virtual void on_pointer_up(const pointer_event& e, bool inside) { (void)e, (void)inside; }
  // Released over the element it was pressed on.
  virtual void on_pointer_click(const pointer_event& e) { (void)e; }
  // A drag took the press away.
  virtual void on_pointer_cancel() {}
};

// A drag handler (scroll views): takes a press once it moved farther than the drag threshold.
class drag_target {
 public:
  virtual ~drag_target() = default;
  // Whether it takes this drag (a horizontal-only view may refuse a vertical drag).
  virtual bool begin_drag(const pointer_event& e) = 0;
  virtual void drag(const pointer_event& e) = 0;
  // velocity: pixels per second of the last movement.
  virtual void end_drag(const pointer_event& e, vec2 velocity) = 0;
};

}  // namespace eng
