/*
 * Turns script calls into input events for the current runtime. fingers_ keeps the last point of
 * each held finger, which filters out moves and lifts of fingers that are not down and gives a
 * lift its position.
 */
#include "engine/input/scripted_input.h"

#include "engine/input/input_system.h"

namespace eng {

namespace {
void send(input_event::kind k, pointer_source s, int finger, vec2 p) {
  input_event e;
  e.type = k;
  e.source = s;
  e.finger = finger;
  e.position = p;
  push_input_event(e);
}
}  // namespace

void scripted_input::touch_down(vec2 position, int finger) {
  // A repeated down just overwrites the point; input_system treats it as a move.
  fingers_[finger] = position;
  send(input_event::kind::pointer_down, pointer_source::touch, finger, position);
}

void scripted_input::touch_move(vec2 position, int finger) {
  auto it = fingers_.find(finger);
  if (it == fingers_.end()) return;
  it->second = position;
  send(input_event::kind::pointer_move, pointer_source::touch, finger, position);
}

void scripted_input::touch_up(int finger) {
  auto it = fingers_.find(finger);
  if (it == fingers_.end()) return;
  send(input_event::kind::pointer_up, pointer_source::touch, finger, it->second);
  // Erased only after sending, because the event takes its position from this entry.
  fingers_.erase(it);
}

void scripted_input::mouse_down(vec2 position) {
  mouse_ = position;
  send(input_event::kind::pointer_down, pointer_source::mouse, 0, position);
}

// Sent even when no press came before; input_system ignores a release while the button is not
// held.
void scripted_input::mouse_up() { send(input_event::kind::pointer_up, pointer_source::mouse, 0, mouse_); }

void scripted_input::back_key() {
  input_event e;
  e.type = input_event::kind::back_key;
  push_input_event(e);
}

}  // namespace eng
