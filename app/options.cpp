/*
 * Turns the command line into app_options, or into one error text. parse_options walks the
 * arguments from left to right and the read_ helpers check the numbers and sizes; once all are
 * read, it refuses options that cannot go together. Defaults in app_options double as "not given"
 * marks, which is why some values are refused here. On failure the options read so far stay set,
 * so the caller must not run with them.
 */
#include "app/options.h"

#include <charconv>
#include <cmath>

#include "engine/platform/device_locale.h"
#include "src/autopilot/model_player.h"

namespace app {

namespace {

// Accepts s only when the whole text is a number within lo..hi: "12px" stops before the end, "+5"
// and " 5" do not start a number, and a value too big for long sets r.ec. On failure out keeps its
// old value.
bool read_int(const std::string& s, long lo, long hi, long& out) {
  long v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size() || v < lo || v > hi) return false;
  out = v;
  return true;
}

bool read_seconds(const std::string& s, double& out) {
  double v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  // from_chars also reads "inf" and "nan", and a NaN would pass the v < 0 test, so isfinite has to
  // refuse them. Exponents are fine: "1e3" is 1000 seconds.
  if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v) || v < 0) return false;
  out = v;
  return true;
}

// "720x1280"
bool read_size(const std::string& s, int& w, int& h) {
  // Splits at the first x: "720x1280" gives 720 and 1280, while "720x1280x2" fails because
  // "1280x2" is not a whole number. Both sides must pass before w or h is written.
  const auto x = s.find('x');
  long a = 0, b = 0;
  if (x == std::string::npos || !read_int(s.substr(0, x), 1, 16384, a) || !read_int(s.substr(x + 1), 1, 16384, b))
    return false;
  w = int(a);
  h = int(b);
  return true;
}

// A whole-stage run plays one attempt and prints one line: nothing else may run beside it.
bool check_mix(const app_options& o, std::string& error) {
  const bool stage_run = o.stage != 0 || !o.replay.empty();
  if (!stage_run) {
    if (!o.record.empty()) error = "--record needs --stage or --replay";
    if (o.autopilot) error = "--autopilot needs --stage";
    // Any text counts as failure, so the caller must pass error in empty.
    return error.empty();
  }
  // The first match is the one named in the message. Frames and seconds start at -1, so an
  // explicit 0 still counts as given.
  const char* other = !o.script.empty()       ? "--script"
                      : !o.screenshot.empty() ? "--screenshot"
                      : o.screenshot_at != 0  ? "--at"
                      : o.frames >= 0         ? "--frames"
                      : o.seconds >= 0        ? "--seconds"
                      : !o.scene.empty()      ? "--scene"
                                              : nullptr;
  if (!other) return true;
  error = std::string(other) + " cannot be used with " + (o.stage != 0 ? "--stage" : "--replay") +
          " (a whole-stage run plays one attempt and prints its result)";
  return false;
}

}  // namespace

bool parse_options(const std::vector<std::string>& args, app_options& o, std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> inline_value;
    // Only the first = splits, so "--prefs=a=b" gives the value "a=b". The rfind at position 0 is
    // a starts-with test; an argument without the two dashes is left whole.
    if (auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      inline_value = name.substr(eq + 1);
      name = name.substr(0, eq);
    }
    // Gets the option's value, from after the = (even if empty) or else from the next argument.
    // Moving i makes the loop skip that argument. It is taken whatever it looks like, which lets
    // "--script -" name standard input.
    auto take = [&](std::string& v) {
      if (inline_value) {
        v = *inline_value;
        return true;
      }
      if (i + 1 >= args.size()) {
        error = name + " needs a value";
        return false;
      }
      v = args[++i];
      return true;
    };
    // Returns false in every case, so a branch can set the message and leave in one statement.
    auto bad = [&](const std::string& v, const char* what) {
      error = name + ": '" + v + "' is not " + what;
      return false;
    };
    // Refuses a value on a switch, such as "--headless=1", instead of dropping it silently.
    auto flag = [&]() {
      if (!inline_value) return true;
      error = name + " takes no value";
      return false;
    };
    std::string v;
    if (name == "--headless") {
      if (!flag()) return false;
      o.headless = true;
    } else if (name == "--windowed") {
      if (!flag()) return false;
      // Each of this pair clears the other, so the last one given wins and both are never set
      // together.
      o.windowed = true;
      o.fullscreen = false;
    } else if (name == "--fullscreen") {
      if (!flag()) return false;
      o.fullscreen = true;
      o.windowed = false;
    } else if (name == "--autopilot") {
      if (!flag()) return false;
      o.autopilot = true;
    } else if (name == "--splash") {
      if (!flag()) return false;
      o.splash = true;
    } else if (name == "--offline") {
      if (!flag()) return false;
      o.offline = true;
    } else if (name == "--help" || name == "-h") {
      // Parsing goes on, so a wrong argument after --help is reported in place of the usage text.
      o.help = true;
    } else if (name == "--script") {
      if (!take(o.script)) return false;
    } else if (name == "--prefs") {
      if (!take(o.prefs)) return false;
    } else if (name == "--assets") {
      if (!take(o.assets)) return false;
    } else if (name == "--scene") {
      if (!take(o.scene)) return false;
      // An empty name would mean "choose the default scene" later on, so it is refused here.
      if (o.scene.empty()) return bad(o.scene, "a scene name");
    } else if (name == "--screenshot") {
      if (!take(o.screenshot)) return false;
      if (o.screenshot.empty()) return bad(o.screenshot, "a file name");
    } else if (name == "--replay") {
      if (!take(o.replay)) return false;
    } else if (name == "--record") {
      if (!take(o.record)) return false;
      if (o.record.empty()) return bad(o.record, "a file name");
    } else if (name == "--locale") {
      if (!take(o.locale)) return false;
      // These two name no language, so they are let through before the lookup that would have to
      // find one.
      const bool neutral = o.locale == "C" || o.locale == "POSIX";
      if (!neutral && eng::language_from_posix_locale(o.locale).empty()) return bad(o.locale, "a language tag");
    } else if (name == "--model-player") {
      if (!take(v)) return false;
      o.model_player = model_player::skill_named(v);
      if (!o.model_player) return bad(v, "a skill (novice, average, expert or 0..1)");
    } else if (name == "--seed") {
      if (!take(v)) return false;
      // Read directly because a seed may use all 64 bits, more than the signed long of read_int
      // holds. For an unsigned target from_chars takes no minus sign, so "-1" is refused, as is a
      // number that overflows.
      std::uint64_t s = 0;
      auto r = std::from_chars(v.data(), v.data() + v.size(), s);
      if (v.empty() || r.ec != std::errc() || r.ptr != v.data() + v.size()) return bad(v, "a whole number >= 0");
      o.seed = s;
    } else if (name == "--screen") {
      if (!take(v)) return false;
      if (!read_size(v, o.screen_width, o.screen_height)) return bad(v, "a size WxH");
    } else if (name == "--size") {
      if (!take(v)) return false;
      if (!read_size(v, o.window_width, o.window_height)) return bad(v, "a size WxH");
    } else if (name == "--at") {
      if (!take(v)) return false;
      if (!read_seconds(v, o.screenshot_at)) return bad(v, "a number of seconds >= 0");
    } else if (name == "--frames") {
      if (!take(v)) return false;
      if (!read_int(v, 0, 100000000, o.frames)) return bad(v, "a number of frames >= 0");
    } else if (name == "--seconds") {
      if (!take(v)) return false;
      if (!read_seconds(v, o.seconds)) return bad(v, "a number of seconds >= 0");
    } else if (name == "--stage") {
      if (!take(v)) return false;
      long s = 0;
      // Zero marks whole-stage mode as off, so it cannot be asked for; negative stages down to
      // -1000 can.
      if (!read_int(v, -1000, 1000, s) || s == 0) return bad(v, "a stage number");
      o.stage = int(s);
    } else {
      // Shows the argument as typed, with any =value that was split off name.
      error = "unknown option '" + args[i] + "'";
      return false;
    }
  }
  // Checked after the loop so that the order of the options does not matter.
  if (o.model_player && (o.autopilot || !o.replay.empty())) {
    error = "--model-player drives by itself: not with --autopilot or --replay";
    return false;
  }
  return check_mix(o, error);
}

// main prints this to standard error after a parse error and to standard output for --help. It is
// plain text, so a changed option or default has to be changed here by hand as well.
std::string usage() {
  return "usage: bumpdrive [options]\n"
         "  --headless             no window, no sound device, fixed frame time of 1/60 s\n"
         "  --script FILE          run automation commands from FILE (- for standard input)\n"
         "  --seed N               seed of the random source (default: from the clock; logged)\n"
         "  --prefs PATH           preference store file (default: the user's; in memory when headless)\n"
         "  --screen WxH           virtual screen in pixels (default 720x1280)\n"
         "  --assets DIR           asset folder\n"
         "  --scene NAME           first scene (default: game, or demo when there is no game scene)\n"
         "  --splash               start headless runs with the splash (the window always does)\n"
         "  --offline              run as if no network were reachable\n"
         "  --windowed | --fullscreen, --size WxH   the window\n"
         "  --screenshot FILE --at SECONDS          write a PNG once SECONDS have run\n"
         "  --frames N | --seconds T                bounded run (after the script, if any)\n"
         "  --stage N [--seed S] [--autopilot | --replay FILE] [--record FILE]   play one stage\n"
         "  --locale TAG           language and number format in place of the device's (fr, ko_KR, C)\n"
         "  --model-player SKILL   with --stage: a model of a human player drives (novice, average, expert, 0..1)\n"
         "exit status: 0; 1 when an expect failed or an until timed out; 2 on errors;\n"
         "  128+N when signal N (SIGINT, SIGTERM) ended the run, within a frame, the store closed\n";
}

}  // namespace app
