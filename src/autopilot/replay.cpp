/*
 * Turns pointer presses into line-based text and back, records and feeds them through the input
 * system frame by frame, and runs one stage attempt to its outcome. Playback goes by frame number,
 * so a log repeats a run when stage, seed and frame length match those it was recorded with.
 * play_attempt() first gets the stage going, then switches on the recorder, playback or driver its
 * settings ask for, and steps frames until the game is cleared, over or out of time. The component
 * and play_attempt() share one log, which stays readable on the component afterwards.
 */
#include "src/autopilot/replay.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/singletons.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input.h"
#include "src/autopilot/autopilot.h"
#include "src/autopilot/model_player.h"
#include "src/game/game.h"
#include "src/game/tut_manager.h"
#include "src/hero/hero.h"
#include "src/world/map.h"
#include "src/world/stage_range.h"

BD_REGISTER_COMPONENT(replay);

replay* replay::instance = nullptr;

namespace {

// parse() joins the first two words with one space and compares the result with this, so it must
// stay two words with a single space between.
constexpr std::string_view magic = "bumpdrive-replay 1";
constexpr float frame_seconds = 1.0f / 60;

// Splitting on whitespace also drops the '\r' of CRLF line ends, which load() leaves in place
// because it opens the file as binary.
std::vector<std::string> words_of(std::string_view line) {
  std::vector<std::string> w;
  std::istringstream in{std::string(line)};
  for (std::string s; in >> s;) w.push_back(s);
  return w;
}

// The whole of s as a number (a decimal point whatever the locale).
template <class T>
bool number(const std::string& s, T& out) {
  // from_chars stops at the first character it cannot use, so the end check is what refuses "12x".
  // A value too big for T fails through ec, and so does a minus sign when T is unsigned, as for
  // the seed.
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// The shortest text that reads back as exactly v.
std::string shortest(float v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

bool frame_ok(long long f) { return f >= 0 && f <= replay_frames_max; }
// from_chars reads "inf" and "nan" as floats, so a position that parsed can still be refused here.
bool position_ok(float v) { return std::isfinite(v) && std::fabs(v) <= replay_position_max; }

void push_pointer(const replay_press& p) {
  eng::input_event e;
  e.type = p.down ? eng::input_event::kind::pointer_down : eng::input_event::kind::pointer_up;
  e.source = p.touch ? eng::pointer_source::touch : eng::pointer_source::mouse;
  e.finger = 0;
  e.position = p.position;
  eng::push_input_event(e);
}

}  // namespace

// --- the file form ---

std::string replay_log::to_text() const {
  std::ostringstream o;
  // A global locale with digit grouping could write frame 1200 as "1,200", which number() would
  // refuse on reading.
  o.imbue(std::locale::classic());
  o << magic << "\nstage " << stage << "\nseed " << seed << "\n";
  for (const replay_press& p : presses)
    o << (p.down ? "down " : "up ") << p.frame << ' ' << p.step << ' ' << (p.touch ? "touch " : "mouse ")
      << shortest(p.position.x) << ' ' << shortest(p.position.y) << '\n';
  return o.str();
}

std::optional<replay_log> replay_log::parse(std::string_view text) {
  replay_log l;
  bool header = false;
  int line_no = 0;
  std::istringstream in{std::string(text)};
  auto refuse = [&](const std::string& why) {
    eng::log("replay", "line ", line_no, ": ", why);
    return std::nullopt;
  };
  bool has_stage = false;
  for (std::string line; std::getline(in, line);) {
    ++line_no;
    if (auto h = line.find('#'); h != std::string::npos) line.erase(h);
    const std::vector<std::string> w = words_of(line);
    if (w.empty()) continue;
    auto bad = [&] {
      eng::log("replay", "line ", line_no, ": cannot read '", line, "'");
      return std::nullopt;
    };
    if (!header) {
      if (w.size() != 2 || w[0] + " " + w[1] != magic) return bad();
      header = true;
    } else if (w[0] == "stage" && w.size() == 2) {
      // Read wide, so that a number too big for int meets the range check before it is narrowed.
      long long st = 0;
      if (!number(w[1], st)) return bad();
      if (!stage_in_range(st) || st == 0) return refuse("stage " + w[1] + " is not a stage number");
      l.stage = int(st);
      has_stage = true;
    } else if (w[0] == "seed" && w.size() == 2) {
      if (!number(w[1], l.seed)) return bad();
    } else if ((w[0] == "down" || w[0] == "up") && w.size() == 6) {
      replay_press p;
      p.down = w[0] == "down";
      if (!number(w[1], p.frame) || !number(w[2], p.step) || (w[3] != "touch" && w[3] != "mouse") ||
          !number(w[4], p.position.x) || !number(w[5], p.position.y))
        return bad();
      p.touch = w[3] == "touch";
      if (!frame_ok(p.frame) || !frame_ok(p.step)) return refuse("frame or step out of range");
      if (!position_ok(p.position.x) || !position_ok(p.position.y)) return refuse("position out of range");
      // Equal values pass: a tap within one frame is recorded as a down and an up with the same
      // frame and step.
      if (!l.presses.empty() && (p.frame < l.presses.back().frame || p.step < l.presses.back().step))
        return refuse("presses out of order");
      l.presses.push_back(p);
    } else {
      return bad();
    }
  }
  if (!header) {
    eng::log("replay", "not a replay (no '", magic, "' line)");
    return std::nullopt;
  }
  // The stage line is required, but a missing seed line is accepted and leaves the seed at 0.
  if (!has_stage) {
    eng::log("replay", "no stage line");
    return std::nullopt;
  }
  return l;
}

bool replay_log::save(const std::string& path) const {
  std::ofstream f(path, std::ios::binary);
  f << to_text();
  if (!f) eng::log("replay", "cannot write ", path);
  return static_cast<bool>(f);
}

std::optional<replay_log> replay_log::load(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    eng::log("replay", "cannot read ", path);
    return std::nullopt;
  }
  std::ostringstream s;
  s << f.rdbuf();
  return parse(s.str());
}

// --- the component ---

replay* replay::attach() {
  if (instance) return instance;
  if (!hero::instance) return nullptr;
  return hero::instance->owner()->add_component<replay>();
}

namespace {
// `@replay` in a script attaches the component on first use.
const bool made_on_first_use = [] {
  eng::set_singleton_maker("replay", [] { return static_cast<eng::component*>(replay::attach()); });
  return true;
}();
}  // namespace

void replay::on_create() {
  instance = this;
  eng::set_singleton("replay", this);
}

void replay::on_destroy() {
  // A later component may have taken over the pointer, which must then stay.
  if (instance == this) instance = nullptr;
}

void replay::play(replay_log l) {
  log = std::move(l);
  // Left on, recording would append the fed presses to the very log being played.
  recording = false;
  playing = true;
  next_ = 0;
}

void replay::on_frame() {
  const auto& t = eng::game_time();
  if (recording) {
    const eng::input_system& in = eng::input();
    const bool held = in.pointer_held();
    replay_press p;
    p.frame = t.frame_count;
    p.step = t.physics_steps;
    p.touch = in.pointer_is_touch();
    p.position = in.pointer_position();
    // A press that went down and up within one frame still counts as both.
    if (in.pointer_pressed() && !held && !held_) {
      p.down = true;
      log.presses.push_back(p);
      p.down = false;
      log.presses.push_back(p);
    } else if (held != held_) {
      p.down = held;
      log.presses.push_back(p);
    }
    // Changes are judged against the last recorded frame, so a pointer already held when recording
    // starts, with held_ still false, is logged as a down.
    held_ = held;
  }
  if (playing) {
    // Input pushed now is latched at the start of the next frame.
    while (next_ < log.presses.size() && log.presses[next_].frame <= t.frame_count + 1) {
      // A press recorded at frame 120 is pushed during frame 119. Presses whose frame has already
      // gone by are skipped without being fed.
      if (log.presses[next_].frame == t.frame_count + 1) push_pointer(log.presses[next_]);
      ++next_;
    }
    // Playback ends in the frame that pushes the last press, and at once for an empty log.
    if (next_ >= log.presses.size()) playing = false;
  }
}

void replay::visit(eng::field_visitor& v) {
  v("recording", recording);
  v("playing", playing);
  v.prop("stage", [this] { return log.stage; });
  v.prop("presses", [this] { return int(log.presses.size()); });
}

// --- one whole attempt ---

attempt_result play_attempt(eng::runtime& rt, const attempt_settings& s) {
  attempt_result r;
  r.stage = s.stage;
  r.seed = rt.random().seed();
  auto frame = [&] {
    rt.frame(frame_seconds);
    if (s.after_frame) s.after_frame();
  };
  game* g = game::instance;
  if (!g) {
    eng::log("replay", "no game in the scene: nothing to play");
    r.outcome = "timeout";
    return r;
  }
  // The stage entry of the main menu, before the game's start-up builds the course.
  g->changeStage(s.stage);
  for (int i = 0; i < 10 && !g->bl_gameLaunched; ++i) frame();

  eng::scripted_input pointer;
  // The origin is top left, so a 720 by 1280 screen gives (360, 960).
  const eng::vec2 open_stage = eng::input().screen_size() * eng::vec2(0.5f, 0.75f);
  if (tut_manager::instance && tut_manager::instance->nowTut) {
    tut_manager::instance->nextStep();  // the tutorial panel's control
    frame();
  } else if (g->st_game() == en_game::main) {
    pointer.touch_down(open_stage);
    frame();
    pointer.touch_up();
    frame();
    if (g->st_game() == en_game::main) {
      // The main menu does not start a stage on a tap in this build: start it as that tap would.
      g->set_st_game(en_game::game);
    }
  }

  // The autopilot first, then the replay: the order they take their frames in is always the same.
  if ((s.autopilot || s.model_skill) && !s.replay_from) autopilot::attach();
  // Attached after the starting tap, so that tap is not in the log; a replay goes through the same
  // opening before its presses are fed. With neither setting, an existing component is still
  // picked up and its log and recording are reset.
  replay* rec = s.record || s.replay_from ? replay::attach() : replay::instance;
  if (rec) {
    rec->log = replay_log{};
    rec->log.stage = s.stage;
    rec->log.seed = r.seed;
    rec->recording = s.record;
    // play() replaces the log set up above and stops recording, so replaying wins over recording.
    // The stage and seed inside replay_from are not applied to the run: the caller must set
    // s.stage and seed the runtime to match.
    if (s.replay_from) rec->play(*s.replay_from);
  } else if (s.record || s.replay_from) {
    eng::log("replay", "no replay component in the scene: the attempt is neither recorded nor replayed");
  }
  // Kept off during a replay, so that the log's presses are not mixed with its own.
  if (autopilot::instance) autopilot::instance->on = s.autopilot && !s.replay_from;
  model_player* model = s.model_skill && !s.replay_from ? model_player::attach() : model_player::instance;
  if (model) {
    model->skill = s.model_skill.value_or(model->skill);
    model->on = s.model_skill && !s.replay_from;
  }

  const double start = rt.time().time;
  // Where the hero last stood on the ground: a fall ends the attempt some way beyond it.
  bool stood = false;
  eng::vec2 last_stood{0};
  for (;;) {
    // Sampled before the end checks, so the final frame counts too.
    if (hero::instance && hero::instance->owner() && hero::instance->bl_grounded) {
      const eng::vec3 p = hero::instance->owner()->position();
      last_stood = {p.x, p.z};
      stood = true;
    }
    if (g->st_game() == en_game::clear) {
      r.outcome = "clear";
      break;
    }
    if (g->st_play() == en_play::over) {
      r.outcome = "over";
      break;
    }
    if (rt.time().time - start >= s.max_seconds) {
      r.outcome = "timeout";
      break;
    }
    frame();
  }
  if (autopilot::instance) autopilot::instance->on = false;
  if (model) model->on = false;
  if (rec) rec->recording = false;
  r.seconds = rt.time().time - start;
  r.time_score = g->timeScore;
  // If the hero never stood, the end position stays 0 and the piece name empty.
  if (stood) {
    const eng::vec2 at = last_stood;
    r.end_x = at.x;
    r.end_z = at.y;
    // The last piece that reaches back to that z (pieces are centred on their places, in course order
    // along +z).
    if (map* m = map::instance) {
      for (const eng::ref<eng::object>& piece : m->ar_generated) {
        // There is no break, so the last match wins. With mapGap 10 and pieces centred at z 0, 10
        // and 20, their near edges are -5, 5 and 15; a hero at z 12 is on the second, with
        // end_piece_z 2.
        if (!piece || piece->position().z - m->mapGap / 2 > at.y) continue;
        r.end_piece = piece->name();
        // A negative x scale marks a mirrored piece: 3 units to the right of its centre becomes
        // -3.
        r.end_piece_x = (at.x - piece->position().x) * (piece->local_scale().x < 0 ? -1.0f : 1.0f);
        r.end_piece_z = at.y - piece->position().z;
      }
    }
  }
  return r;
}
