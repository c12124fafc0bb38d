#include "src/autopilot/model_player.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/core/singletons.h"
#include "engine/input/input_system.h"
#include "src/autopilot/autopilot.h"
#include "src/hero/hero.h"

BD_REGISTER_COMPONENT(model_player);

model_player* model_player::instance = nullptr;

namespace {
constexpr double tap_seconds = 0.1;  // how long a tap that frees a locked hero is held

constexpr double look_novice = 18, look_expert = 28;  // units of course read ahead
double skill_of(float skill) { return std::isfinite(skill) ? std::clamp(double(skill), 0.0, 1.0) : 0.0; }
}  // namespace

model_player::limits model_player::limits::at(float skill) {
  const double k = skill_of(skill);
  auto mix = [k](double novice, double expert) { return novice + (expert - novice) * k; };
  limits l;
  l.tick = 0.1;
  // A novice reacts 150-200 ms late with 30 ms of noise either way; an expert knows the course and
  // presses nearly on the moment (30-50 ms, 5 ms of noise).
  l.delay_min = mix(0.15, 0.03);
  l.delay_max = mix(0.2, 0.05);
  l.noise = mix(0.03, 0.005);
  return l;
}

std::optional<float> model_player::skill_named(std::string_view name) {
  if (name == "novice") return 0.0f;
  if (name == "average") return 0.5f;
  if (name == "expert") return 1.0f;
  float v = 0;
  auto r = std::from_chars(name.data(), name.data() + name.size(), v);
  if (r.ec != std::errc() || r.ptr != name.data() + name.size() || !(v >= 0 && v <= 1)) return std::nullopt;
  return v;
}

model_player* model_player::attach() {
  autopilot* eyes = autopilot::attach();
  if (!eyes) return nullptr;
  eyes->lent = true;
  if (instance) return instance;
  return hero::instance->owner()->add_component<model_player>();
}

void model_player::on_create() {
  instance = this;
  eng::set_singleton("model_player", this);
}

void model_player::on_destroy() {
  if (instance == this) instance = nullptr;
}

double model_player::uniform(double lo, double hi) {
  // splitmix64: a small random source of its own, so that the game's draws stay the game's.
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return lo + (hi - lo) * double(z >> 11) * (1.0 / 9007199254740992.0);
}

void model_player::press(bool down) {
  autopilot::touch_open_stage(down);
  pressing_ = down;
}

void model_player::decide(double now, const limits& l) {
  decisions_.push_back(now);
  // In the middle of an action (a press on its way or held), a player sees it through.
  if (next_action_ < actions_.size() || pressing_) return;
  double hold = 0;
  if (hero::instance->bl_moveLock) {
    hold = tap_seconds;  // a locked hero waits for a press
  } else {
    // A player who knows the course presses ahead of the moment by about their reaction time; a
    // novice presses when the moment is seen.
    const float lag = float(skill_of(skill) * 0.5 * (l.delay_min + l.delay_max));
    const float turn = autopilot::instance->suggest_turn(lag);
    if (turn <= 0) return;
    hold = double(turn) / double(autopilot::turn_rate());
  }
  const double down = now + uniform(l.delay_min, l.delay_max) + uniform(-l.noise, l.noise);
  const double up = std::max(down + hold + uniform(-l.noise, l.noise), down + eng::game_time().fixed_delta);
  actions_.push_back({now, down, -1, true});
  actions_.push_back({now, up, -1, false});
}

void model_player::on_frame() {
  autopilot* eyes = autopilot::instance;
  if (!on || !eyes || !eyes->can_drive()) {
    if (pressing_) press(false);
    next_action_ = actions_.size();  // what was on its way is dropped
    next_tick_ = -1;
    return;
  }
  eyes->lent = true;
  // A novice reads the course only a short way ahead; an expert reads it as far as the autopilot,
  // and the reach grows most toward the expert's end.
  const double k = skill_of(skill);
  eyes->look_ahead = float(look_novice + (look_expert - look_novice) * k * k);
  eyes->see();
  const double now = eng::game_time().time;
  const limits l = limits::at(skill);
  if (next_tick_ < 0) {
    if (state_ == 0)
      state_ = seed ? std::uint64_t(unsigned(seed)) : eng::runtime::current()->random().seed() ^ 0x6D6F64656Cull;
    next_tick_ = now;
  }
  // It looks and decides only on its ticks (the first frame at or after each).
  if (now + 1e-9 >= next_tick_) {
    decide(now, l);
    while (next_tick_ <= now + 1e-9) next_tick_ += l.tick;
  }
  for (; next_action_ < actions_.size() && actions_[next_action_].due <= now + 1e-9; ++next_action_) {
    press(actions_[next_action_].down);
    actions_[next_action_].done = now;
  }
}

void model_player::visit(eng::field_visitor& v) {
  v("on", on);
  v("skill", skill);
  v("seed", seed);
  v.prop("decisions", [this] { return int(decisions_.size()); });
  v.prop("presses", [this] {
    return int(std::count_if(actions_.begin(), actions_.end(), [](const action& a) { return a.down && a.done >= 0; }));
  });
  v.prop("pressing", [this] { return pressing_; });
}
