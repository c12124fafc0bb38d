#pragma once
// A text input: a click focuses it (the platform's text input starts, an on-screen keyboard on
// phones), typed text goes in at the end with a blinking caret, Enter submits and ends the edit, a
// click elsewhere or focusing another field ends the edit. The integer type accepts digits and a
// leading minus sign only.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/pointer_target.h"
#include "engine/ui/ui_text.h"

namespace eng {

enum class content_type { standard, integer };
std::span<const char* const> enum_names(content_type);

class input_field : public component, public pointer_target {
 public:
  std::string text;          // the content
  ref<ui_text> text_view;    // shows the content
  ref<graphic> placeholder;  // shown while the content is empty
  content_type type = content_type::standard;
  int character_limit = 0;  // most characters (code points) kept; 0: no limit
  bool interactable = true;
  std::vector<std::string> on_submit;    // actions on Enter, with the text as their argument
  std::vector<std::string> on_end_edit;  // actions when the edit ends (submit or focus lost)

  // Starts editing (the event system keeps one focused field).
  void focus();
  // Ends editing; `submitted`: Enter ended it.
  void end_edit(bool submitted);
  bool focused() const;
  // Adds UTF-8 text as if typed (filtered by the content type and limit).
  void type_text(std::string_view utf8);
  // Removes the last character.
  void backspace();
  // Submits the content (runs on_submit, then ends the edit).
  void submit();
  // Whether the caret shows now (it blinks twice a second while focused).
  bool caret_visible() const;

  bool reacts() const override { return interactable; }
  void on_pointer_click(const pointer_event& e) override;
  void on_frame() override;
  void on_disable() override;
  void visit(field_visitor& v) override;

 private:
  void refresh();
  double focus_time_ = 0;
};

}  // namespace eng
