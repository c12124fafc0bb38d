/*
 * Edits a single line of UTF-8 text at its end and mirrors it into a text element with a blinking
 * caret. Which field has focus is asked of the ui_system; the field itself keeps only the time of
 * the last focus or edit, from which the blink is worked out. Typing, deleting and focus changes
 * finish in refresh, which updates the shown text and the placeholder. The frame callback repeats
 * that while focused, so the caret can blink.
 */
#include "engine/ui/input_field.h"

#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/ui/action_list.h"
#include "engine/ui/text_input.h"
#include "engine/ui/ui_system.h"

namespace eng {

BD_REGISTER_COMPONENT_AS(input_field, "input_field", input_field);

std::span<const char* const> enum_names(content_type) {
  static const char* const n[] = {"standard", "integer"};
  return n;
}

namespace {
std::size_t code_points(std::string_view s) {
  std::size_t n = 0;
  // Continuation bytes have the form 10xxxxxx and are not counted, so the two bytes C3 A9 count as
  // one.
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}
double now() { return runtime::current() ? rt().time().unscaled_time : 0; }
}  // namespace

bool input_field::focused() const {
  const ui_system* u = ui_system::find();
  return u && u->focused_field() == this;
}

void input_field::focus() {
  // A click on a field already being edited must not start the platform input again or restart the
  // blink.
  if (!interactable || focused()) return;
  ui_system::get().set_focused_field(this);
  focus_time_ = now();
  if (text_input_backend* b = current_text_input_backend()) {
    const ui_rect* r = ui_rect::of(owner());
    b->start(r ? r->screen() : screen_rect{});
  }
  refresh();
}

void input_field::end_edit(bool submitted) {
  (void)submitted;
  // Makes repeated calls harmless: on_end_edit runs only for a field that had focus.
  if (!focused()) return;
  // Focus goes before refresh, which asks focused() whether to draw the caret and show the
  // placeholder.
  ui_system::get().set_focused_field(nullptr);
  if (text_input_backend* b = current_text_input_backend()) b->stop();
  refresh();
  const value t(text);
  run_actions(on_end_edit, owner(), &t);
}

void input_field::type_text(std::string_view utf8) {
  for (std::size_t i = 0; i < utf8.size();) {
    // The lead byte gives the length: E2 means 3 bytes. If the input stops inside a character,
    // substr returns the shorter rest and the loop ends.
    std::size_t n = 1;
    const auto b = static_cast<unsigned char>(utf8[i]);
    if (b >= 0xF0)
      n = 4;
    else if (b >= 0xE0)
      n = 3;
    else if (b >= 0xC0)
      n = 2;
    const std::string_view ch = utf8.substr(i, n);
    i += n;
    if (ch == "\n" || ch == "\r") continue;
    if (type == content_type::integer) {
      const bool digit = ch.size() == 1 && ch[0] >= '0' && ch[0] <= '9';
      // The minus is judged against the text so far: typing "-12-3" into an empty integer field
      // leaves "-123".
      const bool minus = ch == "-" && text.empty();
      if (!digit && !minus) continue;
    }
    // Checked before each append; once full, nothing later can fit, so the loop stops. Text that
    // is already longer is not cut.
    if (character_limit > 0 && code_points(text) >= std::size_t(character_limit)) break;
    text.append(ch);
  }
  // Restarting the blink keeps the caret visible right after a key.
  focus_time_ = now();
  refresh();
}

void input_field::backspace() {
  if (text.empty()) return;
  // Steps back from the last byte to the lead byte, so a character of several bytes goes as a
  // whole: after "a" and E2 82 AC, i moves from 3 to 1 and "a" remains.
  std::size_t i = text.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) --i;
  text.erase(i);
  focus_time_ = now();
  refresh();
}

void input_field::submit() {
  const value t(text);
  // Runs even without focus; in that case end_edit below does nothing.
  run_actions(on_submit, owner(), &t);
  end_edit(true);
}

bool input_field::caret_visible() const { return focused() && std::fmod(now() - focus_time_, 1.0) < 0.5; }

void input_field::refresh() {
  if (text_view) {
    // The caret is drawn as a bar after the text.
    text_view->text = caret_visible() ? text + "|" : text;
  }
  if (placeholder) placeholder->owner()->set_active(text.empty() && !focused());
}

void input_field::on_pointer_click(const pointer_event& e) {
  (void)e;
  focus();
}

void input_field::on_frame() {
  // The comparison catches text assigned directly to the field, which passes through none of the
  // editing methods.
  if (focused() || (text_view && text_view->text != text)) refresh();
}

void input_field::on_disable() { end_edit(false); }

void input_field::visit(field_visitor& v) {
  v("text", text);
  v("text_view", text_view);
  v("placeholder", placeholder);
  v("content_type", type);
  v("character_limit", character_limit);
  v("interactable", interactable);
  v("on_submit", on_submit);
  v("on_end_edit", on_end_edit);
  v.prop("focused", [this] { return focused(); });
  v.op("focus", [this] { focus(); });
  v.op("submit", [this] { submit(); });
  v.op("type_text", [this](std::string t) { type_text(t); });
  v.op("backspace", [this] { backspace(); });
}

}  // namespace eng
