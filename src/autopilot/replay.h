#pragma once
// Recording and replaying stage attempts, and playing one attempt to its end.
//
// An attempt is fully given by its stage, the random seed and the frames at which the primary pointer
// went down and up: the run is deterministic (fixed frame time, seeded random source, the same order
// of adding objects), so replaying the presses at the same frames gives the same outcome. Each press
// also notes the physics steps completed when it was latched, for reading.
//
// File form (text, one item per line; '#' starts a comment):
//   bumpdrive-replay 1
//   stage 7
//   seed 12345
//   down 120 98 touch 360 1000     frame, physics steps, source, screen x, y
//   up 131 107 touch 360 1000
// Positions are written in the shortest form that reads back to the same number. On reading, the
// stage must be one `--stage` accepts, frames and steps whole numbers from 0 to replay_frames_max in
// order, and positions finite and within replay_position_max pixels of the origin.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {
class runtime;
}

// One change of the primary pointer.
struct replay_press {
  long long frame = 0;    // the frame whose input latched it (the runtime's frame count during that frame)
  long long step = 0;     // physics steps completed before that frame
  bool down = true;       // went down (true) or up (false)
  bool touch = true;      // a touch (finger 0) or the left mouse button
  eng::vec2 position{0};  // screen pixels, origin top left
  bool operator==(const replay_press&) const = default;
};

constexpr long long replay_frames_max = 100000000;  // the most frames (and physics steps) a replay may name
constexpr float replay_position_max = 65536;        // pixels either way from the screen's origin

struct replay_log {
  int stage = 0;
  std::uint64_t seed = 0;
  std::vector<replay_press> presses;

  std::string to_text() const;
  // Reads the file form; nothing (with one log line) when the text is not a replay.
  static std::optional<replay_log> parse(std::string_view text);
  bool save(const std::string& path) const;
  static std::optional<replay_log> load(const std::string& path);
};

// Records the primary pointer's changes while `recording`, and while `playing` feeds the input the
// presses of `log` at their frames. Not part of the shipped scene: a run that records or replays (or
// a script that reaches `@replay`) attaches it to the hero with attach().
class replay : public eng::component {
 public:
  static replay* instance;
  // The replay component on the hero of the running scene, attached there first if need be; null
  // when the scene has no hero.
  static replay* attach();
  bool recording = false;  // each frame, changes of the primary pointer are appended to log
  bool playing = false;    // each frame, the presses of the next frame are fed to the input
  replay_log log;

  // Starts playing `l` from its first press (recording stops).
  void play(replay_log l);

  void on_create() override;
  void on_frame() override;
  void on_destroy() override;
  void visit(eng::field_visitor& v) override;

 private:
  bool held_ = false;     // the pointer as last recorded
  std::size_t next_ = 0;  // next press of log to feed
};

// The end of one attempt.
struct attempt_result {
  int stage = 0;
  std::uint64_t seed = 0;
  std::string outcome;    // "clear", "over" or "timeout"
  double seconds = 0;     // game time from the start of the attempt to its end
  double time_score = 0;  // the game's time-attack clock at the end
  // Where the attempt ended: the hero's x, z where it last stood on the ground (before a fall took
  // it down), the course piece it was on then (start, a middle segment's name, goal) and x, z on that piece
  // (as its sheet is drawn: a mirrored piece's x turned back).
  float end_x = 0, end_z = 0;
  std::string end_piece;
  float end_piece_x = 0, end_piece_z = 0;
};

struct attempt_settings {
  int stage = 1;
  double max_seconds = 300;               // game time before the attempt counts as a timeout
  bool autopilot = false;                 // the autopilot drives
  std::optional<float> model_skill;       // a model player of this skill drives (0 novice .. 1 expert)
  std::optional<replay_log> replay_from;  // feed these presses instead
  bool record = false;                    // record the presses (read them from replay::instance->log)
  std::function<void()> after_frame;      // runs after every frame
};

// Plays one attempt in the current runtime, whose scene "game" has just been loaded and not yet run:
// chooses the stage as the stage entry would, starts it as a player would (the tutorial's control
// when the tutorial is up, otherwise a tap on the open stage), and runs frames of 1/60 s until the
// stage is cleared, the attempt is over or max_seconds have passed.
attempt_result play_attempt(eng::runtime& rt, const attempt_settings& s);
