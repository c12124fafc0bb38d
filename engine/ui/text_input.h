#pragma once
// The platform's text input for focused fields: starting and stopping it (an on-screen keyboard on
// phones, an input method on the desktop), and the entry points its event loop calls with typed
// text and editing keys.
#include <string_view>

#include "engine/render/overlay.h"

namespace eng {

enum class edit_key { backspace, submit, cancel };

class text_input_backend {
 public:
  virtual ~text_input_backend() = default;
  // Text input begins for a field at this screen rectangle (pixels).
  virtual void start(const screen_rect& where) = 0;
  virtual void stop() = 0;
};

// Installs the backend (null: none; headless runs type through automation only).
void set_text_input_backend(text_input_backend* b);
text_input_backend* current_text_input_backend();

// For the platform's event loop: text typed while a field is focused (UTF-8) and editing keys.
// Ignored when no field is focused.
void ui_text_typed(std::string_view utf8);
void ui_edit_key(edit_key k);
// Whether a field is focused (the event loop may then keep Enter or Escape from the game).
bool ui_text_input_active();

}  // namespace eng

namespace eng {
// The SDL text input (an input method on the desktop, the on-screen keyboard on phones).
text_input_backend& sdl_text_input();
}  // namespace eng
