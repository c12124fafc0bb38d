#pragma once
// The automation interpreter: one command per line, one JSON object per line of output.
//
//   frames N | seconds T | until EXPR OP VALUE [MAXSECONDS]
//   touch_down X Y [FINGER] | touch_up [FINGER] | mouse_down X Y | mouse_up | tap X Y | hold SECONDS
//   key back | app_pause | app_resume
//   pref_set KEY int V | pref_set KEY text V | pref_get KEY | pref_clear
//   get EXPR | set EXPR VALUE | call EXPR [ARG ...] | expect EXPR OP VALUE | dump PATH
//   screenshot FILE | load_scene NAME | log TEXT
//   click PATH | type PATH TEXT | drag X0 Y0 X1 Y1 SECONDS | ui   (the UI as a player uses it)
//
// click presses and releases a free finger at the centre of the UI element at PATH (an object path,
// or a panel path below the UI root such as "pop_message/pop/box/buttons/bt_0") through the event
// system and prints {"click":PATH,"hit":true/false}: hit is false when the element is hidden, covered
// by another, not interactable, or the press went elsewhere. type clicks the input field at PATH,
// types TEXT and submits it (Enter). drag moves a touch from X0 Y0 to X1 Y1 over SECONDS, then lifts
// it. ui prints one line {"ui":[{"path":..,"rect":[x,y,w,h],"text":..,"interactable":..},...]} with
// every visible element in drawing order (text only for text elements). See app/ui_commands.h.
//
// EXPR is a member path (see engine/core/field_access.h) or len(EXPR). Exit status: 0; 1 when an
// `expect` failed or an `until` ran out of time (a wait that never came is a failed check); 2 after
// any {"error":...} line (unknown commands, paths or fields, bad arguments, unwritable files), which
// wins over 1. The run carries on after every kind of failure.
#include <functional>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/script_words.h"
#include "engine/core/runtime.h"
#include "engine/input/scripted_input.h"

namespace app {

struct script_settings {
  double frame_seconds = 1.0 / 60;                          // real time of each frame advanced
  std::function<void()> after_frame;                        // runs after every frame
  std::function<bool(const std::string& file)> screenshot;  // default: save_screenshot at the screen size
  std::function<bool()> stop;                               // true: end the run now (a stop signal)
  long max_frames = -1;                                     // the run ends after this many frames (-1: no end)
};

class script_runner {
 public:
  script_runner(eng::runtime& rt, std::ostream& out, script_settings s = {});

  // Runs one line of a script.
  void run_line(std::string_view line);
  // Runs every line of `in`.
  void run(std::istream& in);
  // Advances n frames.
  void advance(long n);
  // 0, 1 or 2 as described above.
  int exit_status() const { return status_; }
  // Whether the run was ended by the stop hook before the script's end.
  bool stopped() const { return stopped_; }
  // Seconds of real time the script has advanced.
  double seconds_run() const { return double(frames_run_) * settings_.frame_seconds; }

 private:
  using words = std::vector<script_word>;
  void command(const words& w);
  void error(const std::string& message);
  void emit(const std::string& json_line);
  bool number(const script_word& w, double lo, double hi, double& out);
  bool whole(const script_word& w, long lo, long hi, long& out);
  bool arity(const words& w, std::size_t lo, std::size_t hi);
  void check(const words& w, bool is_until);
  void pref_command(const words& w);
  long frames_for(double seconds) const;

  eng::runtime& rt_;
  std::ostream& out_;
  script_settings settings_;
  eng::scripted_input input_;
  long line_ = 0;
  long frames_run_ = 0;
  int status_ = 0;
  bool stopped_ = false;
  bool should_stop();
};

// Runs a whole script; returns its exit status.
int run_script(std::istream& in, std::ostream& out, eng::runtime& rt, script_settings s = {});

}  // namespace app
