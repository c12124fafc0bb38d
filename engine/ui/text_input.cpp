/*
 * Passes typed text and editing keys to whichever input field currently has the focus, and holds
 * the one pointer to the installed backend. The focus is looked up afresh on each call and kept
 * nowhere, so input arriving without a focused field is dropped.
 */
#include "engine/ui/text_input.h"

#include "engine/core/runtime.h"
#include "engine/ui/input_field.h"
#include "engine/ui/ui_system.h"

namespace eng {

namespace {
text_input_backend*& backend() {
  static text_input_backend* b = nullptr;
  return b;
}
input_field* focused() {
  // Uses find(), not get(), so asking for the focus never creates a UI system.
  ui_system* u = runtime::current() ? ui_system::find() : nullptr;
  return u ? u->focused_field() : nullptr;
}
}  // namespace

void set_text_input_backend(text_input_backend* b) { backend() = b; }
text_input_backend* current_text_input_backend() { return backend(); }

void ui_text_typed(std::string_view utf8) {
  if (input_field* f = focused()) f->type_text(utf8);
}

void ui_edit_key(edit_key k) {
  input_field* f = focused();
  if (!f) return;
  switch (k) {
    case edit_key::backspace:
      f->backspace();
      break;
    case edit_key::submit:
      f->submit();
      break;
    case edit_key::cancel:
      f->end_edit(false);
      break;
  }
}

bool ui_text_input_active() { return focused() != nullptr; }

}  // namespace eng
