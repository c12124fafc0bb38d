#pragma once
// Action lists set in the scene: what a button click, a field's submit or a back key runs. Each
// action is one text "TARGET.operation [ARG]":
//   TARGET   "." (the element's own object), "./child/path" or "../sibling" (relative to it),
//            "@class" or "@class/child" (a scene singleton), or an object path from the scene roots
//            ("ui/main/mode"); the operation name follows the last dot.
//   ARG      optional: an integer, a number, true/false, or a text (in double quotes when it has
//            blanks). An action with no ARG gets the caller's argument when there is one (a field's
//            submit passes its text).
// The operation is any operation of the target's components (as `call` in scripts), or the object's
// own set_active (true/false).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/value.h"

namespace eng {

class object;

struct ui_action {
  std::string target;  // as written
  std::string operation;
  std::optional<value> arg;  // the written argument
};

// Parses one action; false (and `error` set) when it is malformed.
bool parse_action(std::string_view text, ui_action& out, std::string* error = nullptr);
// The object an action's target names, seen from `self`; null when there is none.
object* resolve_action_target(std::string_view target, object* self);
// Runs every action in order; a bad action logs one line and the rest still run.
void run_actions(const std::vector<std::string>& actions, object* self, const value* caller_arg = nullptr);

}  // namespace eng
