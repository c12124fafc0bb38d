#pragma once
// The command line of bumpdrive.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct app_options {
  bool headless = false;              // no window, no sound device, fixed frame time of 1/60 s
  std::string script;                 // automation script file ("-": standard input); empty: none
  std::optional<std::uint64_t> seed;  // random seed; a time-based one when absent
  std::string prefs;                  // preference store file; empty: the default (memory when headless)
  int screen_width = 720;             // virtual screen, pixels
  int screen_height = 1280;
  std::string assets;  // asset folder; empty: the source tree's assets/ or ./assets
  std::string scene;   // first scene; empty: "game" when it exists, else "demo"
  bool windowed = false;
  bool fullscreen = false;
  int window_width = 0;  // window size, pixels; 0: the screen size
  int window_height = 0;
  std::string screenshot;  // PNG written once `screenshot_at` seconds have run
  double screenshot_at = 0;
  long frames = -1;     // bounded run: this many frames (after the script)
  double seconds = -1;  // bounded run: this many seconds (after the script)
  int stage = 0;        // whole-stage mode: the stage to play (0: off)
  bool autopilot = false;
  std::string replay;
  std::string record;
  std::string locale;  // language tag or POSIX locale name in place of the device's ("fr", "ko_KR"); empty: the device's
  std::optional<float> model_player;  // whole-stage mode: a model of a human at this skill drives (0 novice .. 1 expert)
  bool help = false;
  bool splash = false;   // a headless run starts in the splash scene (the window always does)
  bool offline = false;  // the device reports no network reachable
};

// Reads the arguments after the program name ("--opt value" or "--opt=value"); false with `error`, also
// for mixes that a run cannot honour (a whole-stage run with a script, a screenshot or a bounded run).
bool parse_options(const std::vector<std::string>& args, app_options& out, std::string& error);
// The usage text.
std::string usage();

}  // namespace app
