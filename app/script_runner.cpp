/*
 * Interprets an automation script against a running engine. run reads lines, run_line splits each
 * into words, and command checks the arguments and then drives simulated input, preferences,
 * object fields, scenes or the UI commands, answering with JSON lines through emit. Commands that
 * need time to pass go through advance, which counts frames and obeys the stop hook and the frame
 * limit. A failure does not end the run: error prints a line and sets the exit status to 2, and a
 * failed check raises it from 0 to 1.
 */
#include "app/script_runner.h"

#include <charconv>
#include <cmath>

#include "app/screen_capture.h"
#include "app/script_output.h"
#include "app/ui_commands.h"
#include "app/value_compare.h"
#include "engine/core/field_access.h"
#include "engine/input/input_system.h"
#include "engine/prefs/pref_store.h"

namespace app {

namespace {

constexpr long k_max_frames = 1000000;    // one command advances at most this many frames
constexpr double k_max_seconds = 3600;    // and at most this much time
constexpr double k_max_coordinate = 1e6;  // screen points, pixels
constexpr long k_max_finger = 1023;
constexpr double k_max_store_wait = 60;  // seconds a store write waits for another process's lock

// Joins words from up to but not including to, as they were written, so quotes stay visible in the
// label.
std::string joined_raw(const std::vector<script_word>& w, std::size_t from, std::size_t to) {
  std::string s;
  for (std::size_t i = from; i < to && i < w.size(); ++i) {
    if (!s.empty()) s += ' ';
    s += w[i].raw;
  }
  return s;
}

// Seconds printed to the microsecond.
double rounded(double t) { return std::round(t * 1e6) / 1e6; }

}  // namespace

script_runner::script_runner(eng::runtime& rt, std::ostream& out, script_settings s)
    : rt_(rt), out_(out), settings_(std::move(s)) {
  // Written as a negated range test so that NaN is replaced too, since comparisons with NaN are
  // false. frames_for divides by this value, so it must not be zero.
  if (!(settings_.frame_seconds > 0 && settings_.frame_seconds <= 1)) settings_.frame_seconds = 1.0 / 60;
  if (!settings_.screenshot) {
    settings_.screenshot = [](const std::string& file) {
      // The size is read when the screenshot is taken, not when the runner is built, so it follows
      // later changes.
      const eng::vec2 size = eng::input().screen_size();
      return save_screenshot(file, int(size.x), int(size.y));
    };
  }
  rt_.service<eng::input_system>();
}

// Flushed after each line so that a program reading the output sees an answer before the next
// command runs.
void script_runner::emit(const std::string& line) { out_ << line << '\n' << std::flush; }

void script_runner::error(const std::string& message) {
  emit(json_line({{"error", eng::value(message)}, {"line", eng::value(std::int64_t(line_))}}));
  // Set without a test, so it replaces a 1 from an earlier failed check; the checks in turn raise
  // the status only when it is below 1.
  status_ = 2;
}

bool script_runner::should_stop() {
  // stopped_ stays true once set, and the hook is not called again after that. A frame limit of 0
  // stops the run before its first line.
  if (!stopped_ && settings_.stop && settings_.stop()) stopped_ = true;
  if (settings_.max_frames >= 0 && frames_run_ >= settings_.max_frames) stopped_ = true;
  return stopped_;
}

void script_runner::advance(long n) {
  // The stop test comes before each frame, so a long wait can end early and may run fewer than n
  // frames.
  for (long i = 0; i < n && !should_stop(); ++i) {
    rt_.frame(float(settings_.frame_seconds));
    ++frames_run_;
    if (settings_.after_frame) settings_.after_frame();
  }
}

long script_runner::frames_for(double seconds) const {
  // Rounds up to whole frames: at 1/60 s, 0.5 s is 30 frames and 0.51 s (30.6) is 31. The small
  // subtraction keeps a quotient that rounding left just above 30 from becoming 31. Zero seconds
  // gives zero frames.
  return long(std::ceil(seconds / settings_.frame_seconds - 1e-6));
}

bool script_runner::number(const script_word& w, double lo, double hi, double& out) {
  double v = 0;
  const std::string& s = w.text;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  // The number must fill the whole word, so 5x is refused. The finite test is needed because NaN
  // would slip through both range comparisons. out is written only on success, which lets callers
  // preset a default.
  if (w.quoted || s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v) || v < lo ||
      v > hi) {
    error("'" + w.raw + "' is not a number from " + eng::value(lo).as_text() + " to " + eng::value(hi).as_text());
    return false;
  }
  out = v;
  return true;
}

bool script_runner::whole(const script_word& w, long lo, long hi, long& out) {
  long v = 0;
  const std::string& s = w.text;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  // from_chars stops at a dot, so 3.0 is refused here although number accepts it.
  if (w.quoted || s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size() || v < lo || v > hi) {
    error("'" + w.raw + "' is not a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
    return false;
  }
  out = v;
  return true;
}

bool script_runner::arity(const words& w, std::size_t lo, std::size_t hi) {
  // The command word itself is not counted. w must hold at least that word, which run_line ensures
  // by dropping empty lines.
  const std::size_t n = w.size() - 1;
  if (n >= lo && n <= hi) return true;
  std::string want = lo == hi ? std::to_string(lo) : std::to_string(lo) + " to " + std::to_string(hi);
  error(w[0].text + " takes " + want + " argument" + (hi == 1 ? "" : "s") + ", not " + std::to_string(n));
  return false;
}

void script_runner::run_line(std::string_view line) {
  // Blank and comment lines count as well, so the number in an error line matches the script.
  ++line_;
  // Editors may start a file with a UTF-8 byte order mark.
  if (line_ == 1 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
  words w;
  std::string err;
  if (!split_words(line, w, err)) {
    error(err);
    return;
  }
  if (!w.empty()) command(w);
}

void script_runner::run(std::istream& in) {
  std::string line;
  while (!should_stop() && std::getline(in, line)) run_line(line);
}

// Serves both expect, which compares once, and until, which compares before the first frame and
// again after each one. The optional fourth argument is the time limit of until.
void script_runner::check(const words& w, bool is_until) {
  if (!arity(w, 3, is_until ? 4 : 3)) return;
  // Covers the expression, operator and value but leaves out the time limit.
  const std::string label = joined_raw(w, 1, 4);
  const auto op = parse_compare_op(w[2].text);
  if (!op || w[2].quoted) {
    error("unknown operator '" + w[2].raw + "' (use == != < <= > >=)");
    return;
  }
  const auto expected = parse_value(w[3]);
  if (!expected) {
    error("bad value '" + w[3].raw + "'");
    return;
  }
  const std::string& expr = w[1].text;
  if (!is_until) {
    eng::access_result r = eng::access_get(expr);
    // An expression that cannot be read is an error with status 2; one that reads but does not
    // compare as asked is a failed check with status 1.
    if (!r.ok) return error(r.error);
    const compare_result c = compare_values(r.v, *op, *expected);
    if (!c.error.empty()) return error(c.error);
    emit(json_line({{"expect", label}, {"ok", c.holds}, {"value", r.v}}));
    if (!c.holds && status_ < 1) status_ = 1;
    return;
  }
  double max_seconds = 60;
  if (w.size() > 4 && !number(w[4], 0, k_max_seconds, max_seconds)) return;
  // The default of 60 s is 3600 frames at 1/60 s.
  const long max_frames = frames_for(max_seconds);
  // n is the number of frames waited so far. A limit of 0 still compares once.
  for (long n = 0;; ++n) {
    eng::access_result r = eng::access_get(expr);
    if (r.ok) {
      const compare_result c = compare_values(r.v, *op, *expected);
      // A comparison error ends the wait at once, unlike a path that does not resolve.
      if (!c.error.empty()) return error(c.error);
      if (c.holds) {
        emit(json_line(
            {{"until", label}, {"ok", true}, {"t", rounded(double(n) * settings_.frame_seconds)}, {"value", r.v}}));
        return;
      }
    }
    // A path that does not resolve yet may come to exist (an object made later): keep waiting.
    if (n >= max_frames) {
      emit(json_line(
          {{"until", label}, {"ok", false}, {"t", rounded(double(n) * settings_.frame_seconds)}, {"value", r.v}}));
      if (status_ < 1) status_ = 1;
      // A path still unresolved at the end adds an error line after the until line, which lifts
      // the status from 1 to 2.
      if (!r.ok) error(r.error);
      return;
    }
    // Tested after the comparison, so the result of the last permitted frame still counts. A
    // stopped wait prints no until line and leaves the status alone.
    if (should_stop()) return;
    advance(1);
  }
}

void script_runner::pref_command(const words& w) {
  const std::string& cmd = w[0].text;
  eng::pref_store& p = eng::prefs();
  // A script's write is done when it is in the file: wait for a held lock, report what never gets there.
  auto saved = [&](const std::string& what) {
    // The stop hook goes along with the time limit, so the wait for the lock is given both.
    if (!p.flush(k_max_store_wait, settings_.stop)) error("could not save " + what + ": " + p.pending_reason());
  };
  if (cmd == "pref_clear") {
    if (!arity(w, 0, 0)) return;
    p.delete_all();
    saved("the cleared store");
    return;
  }
  if (cmd == "pref_get") {
    if (!arity(w, 1, 1)) return;
    const std::string& key = w[1].text;
    eng::value v;
    // A missing key is not an error: it prints a null value.
    if (p.has(key)) {
      // The store keeps a kind per key: an integer key reads back the same under any default.
      const std::int32_t a = p.get_int(key, INT32_MIN), b = p.get_int(key, INT32_MAX);
      // The two reads use different defaults, so equal results mean a stored integer and not a
      // default. Differing results send the key to the text read.
      v = a == b ? eng::value(std::int64_t{a}) : eng::value(p.get_text(key, ""));
    }
    emit(json_line({{"pref", key}, {"value", v}}));
    return;
  }
  // pref_set KEY int V | pref_set KEY text V
  if (!arity(w, 3, 3)) return;
  const std::string& key = w[1].text;
  if (key.empty()) return error("empty preference key");
  if (w[2].text == "int") {
    long v = 0;
    // The range keeps the cast to 32 bits below from changing the number.
    if (!whole(w[3], INT32_MIN, INT32_MAX, v)) return;
    p.set_int(key, std::int32_t(v));
    saved(key);
  } else if (w[2].text == "text") {
    // The word's text is stored as it is, so pref_set k text 5 stores the text "5".
    p.set_text(key, w[3].text);
    saved(key);
  } else {
    error("pref_set takes int or text, not '" + w[2].raw + "'");
  }
}

void script_runner::command(const words& w) {
  const std::string& cmd = w[0].text;
  // Quoting marks a word as text, so "frames" in quotes is not a command.
  if (w[0].quoted) return error("unknown command '" + w[0].raw + "'");
  double x = 0, y = 0, t = 0;
  long n = 0;
  if (cmd == "frames") {
    if (arity(w, 1, 1) && whole(w[1], 0, k_max_frames, n)) advance(n);
  } else if (cmd == "seconds") {
    if (arity(w, 1, 1) && number(w[1], 0, k_max_seconds, t)) advance(frames_for(t));
  } else if (cmd == "until" || cmd == "expect") {
    check(w, cmd == "until");
  } else if (cmd == "touch_down") {
    if (!arity(w, 2, 3) || !number(w[1], -k_max_coordinate, k_max_coordinate, x) ||
        !number(w[2], -k_max_coordinate, k_max_coordinate, y))
      return;
    // Without a finger argument n keeps its 0, which selects finger 0.
    if (w.size() > 3 && !whole(w[3], 0, k_max_finger, n)) return;
    input_.touch_down({float(x), float(y)}, int(n));
  } else if (cmd == "touch_up") {
    if (!arity(w, 0, 1)) return;
    if (w.size() > 1 && !whole(w[1], 0, k_max_finger, n)) return;
    input_.touch_up(int(n));
  } else if (cmd == "mouse_down") {
    if (arity(w, 2, 2) && number(w[1], -k_max_coordinate, k_max_coordinate, x) &&
        number(w[2], -k_max_coordinate, k_max_coordinate, y))
      input_.mouse_down({float(x), float(y)});
  } else if (cmd == "mouse_up") {
    if (arity(w, 0, 0)) input_.mouse_up();
  } else if (cmd == "tap") {
    if (!arity(w, 2, 2) || !number(w[1], -k_max_coordinate, k_max_coordinate, x) ||
        !number(w[2], -k_max_coordinate, k_max_coordinate, y))
      return;
    input_.touch_down({float(x), float(y)}, 0);
    // One frame runs with the finger down. None runs after the lift, so a script must advance time
    // before it checks what the tap did.
    advance(1);
    input_.touch_up(0);
  } else if (cmd == "hold") {
    if (!arity(w, 1, 1) || !number(w[1], 0, k_max_seconds, t)) return;
    // Presses the middle of the screen.
    input_.touch_down(eng::input().screen_size() * 0.5f, 0);
    advance(frames_for(t));
    input_.touch_up(0);
  } else if (cmd == "key") {
    if (!arity(w, 1, 1)) return;
    if (w[1].text != "back") return error("unknown key '" + w[1].raw + "' (known: back)");
    input_.back_key();
  } else if (cmd == "app_pause" || cmd == "app_resume") {
    // Both commands make the same call; the flag is true for a pause and false for a resume.
    if (arity(w, 0, 0)) rt_.app_pause(cmd == "app_pause");
  } else if (cmd == "pref_set" || cmd == "pref_get" || cmd == "pref_clear") {
    pref_command(w);
  } else if (cmd == "get") {
    if (!arity(w, 1, 1)) return;
    eng::access_result r = eng::access_get(w[1].text);
    if (!r.ok) return error(r.error);
    emit(json_line({{"get", w[1].text}, {"value", r.v}}));
  } else if (cmd == "set") {
    if (!arity(w, 2, 2)) return;
    const auto v = parse_value(w[2]);
    if (!v) return error("bad value '" + w[2].raw + "'");
    eng::access_result r = eng::access_set(w[1].text, *v);
    if (!r.ok) error(r.error);
  } else if (cmd == "call") {
    if (w.size() < 2) return error("call takes an operation path and its arguments");
    eng::args a;
    // All arguments are parsed before the call, so a bad one means the operation does not run.
    for (std::size_t i = 2; i < w.size(); ++i) {
      auto v = parse_value(w[i]);
      if (!v) return error("bad value '" + w[i].raw + "'");
      a.push_back(std::move(*v));
    }
    eng::access_result r = eng::access_call(w[1].text, a);
    if (!r.ok) return error(r.error);
    // An operation that returns null prints nothing.
    if (!r.v.is_null()) emit(json_line({{"call", w[1].text}, {"value", r.v}}));
  } else if (cmd == "dump") {
    if (!arity(w, 1, 1)) return;
    std::string err;
    eng::object* o = eng::access_object(w[1].text, &err);
    if (!o) return error(err);
    emit(dump_line(w[1].text, eng::dump_object(*o)));
  } else if (cmd == "screenshot") {
    if (!arity(w, 1, 1)) return;
    if (w[1].text.empty()) return error("screenshot needs a file name");
    if (!settings_.screenshot(w[1].text)) return error("cannot write screenshot '" + w[1].text + "'");
    emit(json_line({{"screenshot", w[1].text}}));
  } else if (cmd == "load_scene") {
    if (!arity(w, 1, 1)) return;
    if (!rt_.load_scene_now(w[1].text)) error("scene '" + w[1].text + "' could not be loaded");
  } else if (cmd == "log") {
    std::string text;
    // Joins the processed texts with single blanks, so quotes and extra spacing in the script are
    // lost.
    for (std::size_t i = 1; i < w.size(); ++i) text += (i > 1 ? " " : "") + w[i].text;
    emit(json_line({{"log", text}}));
  } else if (!run_ui_command(w,
                             {input_, [this](long k) { advance(k); }, [this](double s) { return frames_for(s); },
                              [this](const std::string& l) { emit(l); }, [this](const std::string& e) { error(e); }})) {
    // run_ui_command returns false only for a name it does not know. It reports bad arguments
    // itself and returns true, so they do not get a second error line.
    error("unknown command '" + w[0].raw + "'");
  }
}

int run_script(std::istream& in, std::ostream& out, eng::runtime& rt, script_settings s) {
  script_runner r(rt, out, std::move(s));
  r.run(in);
  return r.exit_status();
}

}  // namespace app
