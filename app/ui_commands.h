#pragma once
// The automation commands that use the UI as a player would (see script_runner.h):
//   click PATH                  press and release at the centre of the element at PATH through the
//                               event system; prints {"click":PATH,"hit":true/false}
//   type PATH TEXT              clicks the input field at PATH, types TEXT and submits it
//   drag X0 Y0 X1 Y1 SECONDS    a touch that moves from one point to the other over that time
//   ui                          prints {"ui":[{"path","rect":[x,y,w,h],"text","interactable"}...]}
// PATH is an object path ("ui/main/bt_start", "@pop_message/pop") or a panel path below the UI root
// ("main/bt_start").
#include <functional>
#include <string>
#include <vector>

#include "app/script_words.h"
#include "engine/input/scripted_input.h"

namespace app {

// What the UI commands need from the script runner.
struct ui_command_context {
  eng::scripted_input& input;
  std::function<void(long)> advance;              // advances frames
  std::function<long(double)> frames_for;         // frames that make up these seconds
  std::function<void(const std::string&)> emit;   // prints one line
  std::function<void(const std::string&)> error;  // reports a script error
};

// Runs w if it is one of the UI commands; false when it is not one (nothing done).
bool run_ui_command(const std::vector<script_word>& w, const ui_command_context& c);

// The "ui" line: every visible element of the last layout, drawing order.
std::string ui_listing();

}  // namespace app
