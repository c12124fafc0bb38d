#pragma once
// Pointer, touches and the back key as the game sees them in one frame. Backends push events at any
// time between frames; begin_frame latches them in order, so a press and a release that both happen
// before one frame still count as pressed (and released) in that frame.
//
// The primary pointer is the touch with finger id 0, or the left mouse button. A touch that ended in
// this frame is still listed among the current touches (phase ended) until the next frame.
#include <vector>

#include "engine/core/math.h"
#include "engine/core/runtime.h"
#include "engine/input/input_event.h"

namespace eng {

// Phase of a touch in the current frame.
enum class touch_phase { began, moved, stationary, ended };

struct touch {
  int finger_id = 0;
  vec2 position{0};  // screen pixels, origin top left
  touch_phase phase = touch_phase::began;
  bool began_this_frame = false;  // went down during this frame (it may have ended too)
  bool ended_this_frame = false;  // went up during this frame
};

class input_system final : public system {
 public:
  // Queues an event for the next begin_frame.
  void push(const input_event& e) { queue_.push_back(e); }
  void begin_frame() override;
  // Drops every touch, the mouse button and queued events (the app lost focus or went to the background).
  void clear();

  // Current touches in the order they went down.
  const std::vector<touch>& touches() const { return touches_; }
  // The current touch with this finger id, or null.
  const touch* find_touch(int finger_id) const;

  // The primary pointer is down after this frame's events (a mouse press the UI claimed does not count).
  bool pointer_held() const { return (mouse_held_ && !mouse_claimed_) || touch0_held(); }
  // The primary pointer went down during this frame.
  bool pointer_pressed() const { return touch_pressed_ || (mouse_pressed_ && !mouse_claimed_); }
  // The primary pointer went up during this frame.
  bool pointer_released() const { return touch_released_ || (mouse_released_ && !mouse_claimed_); }

  // The left mouse button: held after this frame's events, went down or up during this frame, and
  // where the mouse is (screen pixels). These ignore claims.
  bool mouse_held() const { return mouse_held_; }
  bool mouse_pressed() const { return mouse_pressed_; }
  bool mouse_released() const { return mouse_released_; }
  vec2 mouse_position() const { return mouse_pos_; }
  // The UI took the current mouse press: until the button goes down again, the primary pointer
  // does not see it (held, pressed or released).
  void claim_mouse_press() { mouse_claimed_ = true; }
  bool mouse_press_claimed() const { return mouse_claimed_; }
  // The current mouse press was made by a key standing in for the button (Space), not by the button.
  bool mouse_press_by_key() const { return mouse_by_key_; }
  // Last known position of the primary pointer, screen pixels.
  vec2 pointer_position() const { return pointer_pos_; }
  // The last primary pointer event came from a touch (false: the mouse).
  bool pointer_is_touch() const { return pointer_touch_; }
  // The back key went down during this frame.
  bool back_pressed() const { return back_; }
  // The back-key press of this frame was acted on: back_pressed() reads false for the rest of it.
  void consume_back_press() { back_ = false; }

  // Size of the screen that pointer positions refer to, pixels.
  vec2 screen_size() const { return screen_; }
  void set_screen_size(vec2 s) { screen_ = s; }

 private:
  void apply(const input_event& e);
  touch* live_touch(int finger_id);
  bool touch0_held() const;

  std::vector<input_event> queue_;
  std::vector<touch> touches_;
  bool mouse_held_ = false;
  bool mouse_pressed_ = false;
  bool mouse_released_ = false;
  bool mouse_claimed_ = false;
  bool mouse_by_key_ = false;
  bool touch_pressed_ = false;
  bool touch_released_ = false;
  vec2 mouse_pos_{0};
  bool back_ = false;
  bool pointer_touch_ = false;
  vec2 pointer_pos_{0};
  vec2 screen_{720, 1280};
};

// The input of the current runtime (made on first use; the app makes it first so that it samples
// before every other system).
input_system& input();
// For backends: queues an event for the current runtime's input; dropped when there is no runtime.
void push_input_event(const input_event& e);

}  // namespace eng
