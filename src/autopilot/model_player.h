#pragma once
// A model of a human player, for measuring how hard the stages are. It sees the course with the
// autopilot's eyes and judges with the autopilot's plans, but acts as a person would: it looks and
// decides only ten times a second, each action comes a reaction delay after the decision, and every
// press and release lands with some timing noise. A decided turn is one press held for as long as
// the player reckons the turn takes. The skill setting runs from novice (0) to expert (1).
//
// Not part of the shipped scene: a run that asks for it (`--model-player SKILL`) attaches it to the
// hero with attach(), together with the autopilot it borrows its eyes from.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/component.h"

class model_player : public eng::component {
 public:
  static model_player* instance;
  // The model player on the hero of the running scene (and the autopilot it sees with), attached
  // there first if need be; null when the scene has no hero.
  static model_player* attach();

  // Human limits at a skill from 0 (novice) to 1 (expert).
  struct limits {
    double tick = 0.1;        // seconds between decisions
    double delay_min = 0.15;  // reaction delay, seconds, drawn evenly from [delay_min, delay_max]
    double delay_max = 0.2;
    double noise = 0.03;  // timing noise of each press and release, seconds either way
    static limits at(float skill);
  };
  // Named skills: "novice" 0, "average" 0.5, "expert" 1, or a number from 0 to 1.
  static std::optional<float> skill_named(std::string_view name);

  // --- settings ---
  bool on = false;  // plays while set
  float skill = 0;  // 0 novice .. 1 expert (clamped where read)
  int seed = 0;     // of its own random source (0: drawn from the game's seed when it starts)

  // --- what it did (read-only to scripts) ---
  struct action {
    double decided = 0;  // game time of the decision
    double due = 0;      // game time the press or release was meant to land (decision + delay + noise)
    double done = -1;    // game time it was fed to the input (-1: not yet)
    bool down = true;    // a press (true) or a release
  };
  const std::vector<action>& actions() const { return actions_; }
  const std::vector<double>& decisions() const { return decisions_; }  // game times it decided at

  void on_create() override;
  void on_frame() override;
  void on_destroy() override;
  void visit(eng::field_visitor& v) override;

 private:
  void decide(double now, const limits& l);
  double uniform(double lo, double hi);
  void press(bool down);
  std::vector<action> actions_;
  std::vector<double> decisions_;
  std::size_t next_action_ = 0;  // first action not fed yet
  double next_tick_ = -1;        // game time of the next decision (-1: not playing)
  bool pressing_ = false;
  std::uint64_t state_ = 0;  // random source
};
