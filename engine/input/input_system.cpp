/*
 * Turns queued events into the state of one frame. push only appends to queue_; begin_frame ages
 * the touch list, resets the one-frame flags and replays the queue through apply in arrival order.
 * Touches and the mouse are tracked separately, and both feed the shared primary pointer position.
 */
#include "engine/input/input_system.h"

#include <algorithm>

namespace eng {

void input_system::begin_frame() {
  // Touches that ended last frame leave the list; the others start this frame stationary.
  std::erase_if(touches_, [](const touch& t) { return t.phase == touch_phase::ended; });
  for (touch& t : touches_) {
    t.phase = touch_phase::stationary;
    t.began_this_frame = t.ended_this_frame = false;
  }
  touch_pressed_ = touch_released_ = mouse_pressed_ = mouse_released_ = back_ = false;
  auto events = std::move(queue_);
  // A moved-from vector has no guaranteed content, so it is emptied explicitly.
  queue_.clear();
  for (const input_event& e : events) apply(e);
}

void input_system::clear() {
  // Held touches vanish without reporting a release, and a later pointer_up for one finds no live
  // touch and is ignored.
  queue_.clear();
  touches_.clear();
  mouse_held_ = mouse_pressed_ = mouse_released_ = mouse_claimed_ = false;
  touch_pressed_ = touch_released_ = back_ = false;
}

const touch* input_system::find_touch(int finger_id) const {
  for (const touch& t : touches_)
    if (t.finger_id == finger_id) return &t;
  return nullptr;
}

touch* input_system::live_touch(int finger_id) {
  for (touch& t : touches_)
    if (t.finger_id == finger_id && t.phase != touch_phase::ended) return &t;
  return nullptr;
}

bool input_system::touch0_held() const {
  const touch* t = find_touch(0);
  return t && t->phase != touch_phase::ended;
}

void input_system::apply(const input_event& e) {
  using k = input_event::kind;
  if (e.type == k::back_key) {
    back_ = true;
    return;
  }
  const bool primary = !e.is_touch() || e.finger == 0;
  if (primary) {
    // Finger 0 and the mouse share this position; whichever event comes last wins.
    pointer_pos_ = e.position;
    pointer_touch_ = e.is_touch();
  }
  if (!e.is_touch()) {
    mouse_pos_ = e.position;
    if (e.type == k::pointer_down && !mouse_held_) {
      mouse_held_ = true;
      mouse_pressed_ = true;
      // A new press drops the old claim. A release leaves it set, so pointer_released() stays
      // false for a claimed press.
      mouse_claimed_ = false;
      mouse_by_key_ = e.by_key;
    } else if (e.type == k::pointer_up && mouse_held_) {
      mouse_held_ = false;
      mouse_released_ = true;
    }
    return;
  }
  touch* t = live_touch(e.finger);
  switch (e.type) {
    case k::pointer_down:
      if (t) {
        t->position = e.position;  // a repeated down of a held finger is a move
        // began outranks moved: a touch that goes down and moves within one frame still reads
        // began, at its newest position.
        if (t->phase != touch_phase::began) t->phase = touch_phase::moved;
        return;
      }
      // A finger that went up and down again within the frame keeps one entry.
      std::erase_if(touches_, [&](const touch& x) { return x.finger_id == e.finger; });
      // After a lift and a new press of finger 0 in one frame, touch_released_ is still set, so
      // both are reported.
      touches_.push_back({e.finger, e.position, touch_phase::began, true, false});
      if (primary) touch_pressed_ = true;
      return;
    case k::pointer_move:
      if (!t) return;
      t->position = e.position;
      if (t->phase != touch_phase::began) t->phase = touch_phase::moved;
      return;
    case k::pointer_up:
      if (!t) return;
      t->position = e.position;
      // The entry stays listed until the next begin_frame, but live_touch skips it, so further
      // moves of this finger are ignored.
      t->phase = touch_phase::ended;
      t->ended_this_frame = true;
      if (primary) touch_released_ = true;
      return;
    case k::back_key:
      return;
  }
}

input_system& input() { return runtime::current()->service<input_system>(); }

void push_input_event(const input_event& e) {
  if (runtime* r = runtime::current()) r->service<input_system>().push(e);
}

}  // namespace eng
