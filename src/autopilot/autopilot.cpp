#include "src/autopilot/autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/core/singletons.h"
#include "engine/input/input_system.h"
#include "engine/physics/rigid_body.h"
#include "src/game/game.h"
#include "src/hero/hero.h"

BD_REGISTER_COMPONENT(autopilot);

autopilot* autopilot::instance = nullptr;

namespace {
// A turn stops once the heading is this close to the target: each further step would turn 8 degrees.
constexpr float close_enough = 4;

// Pinned: the hero has stayed within this many units of one point for this many seconds.
constexpr float pin_radius = 0.5f;
constexpr double pin_time = 1.5;
// An escape turns to the best heading away from the present one, then drives straight on for a
// moment before planning again.
constexpr double escape_drive = 0.5;
// Progress: the hero counts as getting on once it is this many units farther along the course.
constexpr float progress_step = 1.5f;

// A setting within [lo, hi]; the default for a value that is not a number.
float within(float v, float lo, float hi, float fallback) {
  return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
}
}  // namespace

autopilot* autopilot::attach() {
  if (instance) return instance;
  if (!hero::instance) return nullptr;
  return hero::instance->owner()->add_component<autopilot>();
}

namespace {
// `@autopilot` in a script attaches the autopilot on first use.
const bool made_on_first_use = [] {
  eng::set_singleton_maker("autopilot", [] { return static_cast<eng::component*>(autopilot::attach()); });
  return true;
}();
}  // namespace

void autopilot::read_settings() {
  auto report = [&](bool bad, std::uint8_t bit, const char* name, float v, float used) {
    if (!bad) {
      bad_settings_ &= std::uint8_t(~bit);
    } else if (!(bad_settings_ & bit)) {
      bad_settings_ |= bit;
      eng::log("autopilot", name, " ", v, " is out of range: using ", used);
    }
  };
  look_ = within(look_ahead, look_ahead_min, look_ahead_max, 28);
  report(look_ != look_ahead, 1, "look_ahead", look_ahead, look_);
  plan_interval_ = within(plan_interval, 0, plan_interval_max, 0.1f);
  report(plan_interval_ != plan_interval, 2, "plan_interval", plan_interval, plan_interval_);
  rays_ = std::clamp(rays_per_frame, 0, rays_per_frame_max);
  report(rays_ != rays_per_frame, 4, "rays_per_frame", float(rays_per_frame), float(rays_));
}

void autopilot::on_create() {
  instance = this;
  eng::set_singleton("autopilot", this);
}

void autopilot::on_destroy() {
  if (instance == this) instance = nullptr;
}

float autopilot::yaw() const {
  const eng::vec3 f = hero::instance->owner()->forward();
  return std::atan2(f.x, f.z) * 57.29578f;
}

void autopilot::touch_open_stage(bool down) {
  eng::input_event e;
  e.type = down ? eng::input_event::kind::pointer_down : eng::input_event::kind::pointer_up;
  e.source = eng::pointer_source::touch;
  e.finger = 0;
  e.position = eng::input().screen_size() * eng::vec2(0.5f, 0.75f);
  eng::push_input_event(e);
}

void autopilot::press(bool down) {
  touch_open_stage(down);
  if (down && !pressing) ++presses;
  pressing = down;
}

void autopilot::on_frame() {
  // Processor time, so that other programs on the machine do not count.
  const std::clock_t t0 = std::clock();
  drive();
  frame_ms = double(std::clock() - t0) * 1000.0 / CLOCKS_PER_SEC;
}

bool autopilot::pinned(double now) {
  const eng::vec3 p = hero::instance->owner()->position();
  const eng::vec2 at{p.x, p.z};
  if (pin_since_ < 0 || glm::length(at - pin_centre_) > pin_radius) {
    pin_centre_ = at;
    pin_since_ = now;
    return false;
  }
  return now - pin_since_ >= pin_time;
}

void autopilot::escape(double now) {
  ++escapes;
  const choice c = plan(true);
  const float turn = std::fmod(c.yaw1 - yaw() + 720.0f, 360.0f);
  if (trace) std::printf("pinned at t %.2f z %.2f x %.2f: escape turn %.0f\n", now, pin_centre_.y, pin_centre_.x, turn);
  target_yaw = c.yaw1;
  turn_wanted_ = turn;
  turned_ = 0;
  last_yaw_ = yaw();
  press_until_ = now + 1.0;
  press(true);
  escape_until_ = now + escape_drive;
  pin_since_ = now;  // watched afresh from where it is now
}

bool autopilot::can_drive() const {
  game* g = game::instance;
  hero* h = hero::instance;
  return g && h && h->rigid && g->st_game() == en_game::game && g->st_play() == en_play::play && !h->bl_clear;
}

float autopilot::turn_rate() { return hero::maxTurnSpeed / eng::game_time().fixed_delta; }

void autopilot::see() {
  read_settings();
  look();
  hero* h = hero::instance;
  const double now = eng::game_time().time;
  if (h->rigid->velocity().y > 3) {
    if (const cell* c = floor_at(h->owner()->position().x, h->owner()->position().z);
        c && c->kind == ground::jump && now - last_jump_ > 0.5)
      last_jump_ = now;
  }
  boosting_ = h->bl_boost;
  boost_left_ = h->boostTimer();
  const float z = h->owner()->position().z;
  if (best_z_time_ < 0 || z > best_z_ + progress_step) {
    best_z_ = z;
    best_z_time_ = now;
  }
}

float autopilot::suggest_turn(float lag) {
  hero* h = hero::instance;
  const double now = eng::game_time().time;
  const bool held = pinned(now);
  if (held) {
    ++escapes;
    pin_since_ = now;
  } else if (h->owner()->up().y < 0.94f) {
    return 0;  // a turn about a tilted up axis would roll the hero over
  }
  const choice c = plan(held, lag);
  const float turn = std::fmod(c.yaw1 - yaw() + 720.0f, 360.0f);
  if (turn < close_enough || turn > 360 - close_enough) return 0;
  target_yaw = c.yaw1;
  return turn;
}

void autopilot::drive() {
  if (lent) {
    if (!can_drive()) {
      started_ = false;
      pin_since_ = -1;
      best_z_time_ = -1;
    }
    return;
  }
  hero* h = hero::instance;
  const bool driving = on && can_drive();
  if (!driving) {
    if (pressing) press(false);
    started_ = false;
    pin_since_ = -1;
    escape_until_ = 0;
    best_z_time_ = -1;
    return;
  }
  // A throw from a jump pad is plain to see (the hero shoots up from a pad); the boost shows on the
  // hero and in the boost bar.
  see();
  const double now = eng::game_time().time;

  if (h->bl_moveLock) {
    // A locked hero waits for a press: a short tap releases it.
    press(!pressing);
    return;
  }
  if (pressing) {
    // Count the turn frame by frame: a big right turn passes through every heading on its way.
    const float y = yaw();
    float d = std::fmod(y - last_yaw_ + 540.0f, 360.0f) - 180.0f;
    turned_ += d;
    last_yaw_ = y;
    // A hero knocked about may never face the target: a turn lasts at most a whole circle.
    if (turn_wanted_ - turned_ < close_enough || now > press_until_) press(false);
    return;
  }
  // Held in place with the drive on: turn away from whatever holds the hero and try again.
  if (pinned(now)) {
    escape(now);
    return;
  }
  if (now < escape_until_) return;
  // A turn about a tilted up axis would roll the hero over: wait until it stands level again.
  if (now < next_plan_ || h->owner()->up().y < 0.94f) return;
  next_plan_ = now + plan_interval_;
  const choice c = plan();
  const float turn = std::fmod(c.yaw1 - yaw() + 720.0f, 360.0f);
  if (turn >= close_enough && turn <= 360 - close_enough) {
    target_yaw = c.yaw1;
    turn_wanted_ = turn;
    turned_ = 0;
    last_yaw_ = yaw();
    press_until_ = now + 1.0;
    press(true);
  }
}

void autopilot::visit(eng::field_visitor& v) {
  v("on", on);
  v("look_ahead", look_ahead);
  v("plan_interval", plan_interval);
  v("rays_per_frame", rays_per_frame);
  v("trace", trace);
  // What it decided: read-only.
  v.prop("pressing", [this] { return pressing; });
  v.prop("target_yaw", [this] { return target_yaw; });
  v.prop("plan_cost", [this] { return plan_cost; });
  v.prop("plans", [this] { return plans; });
  v.prop("presses", [this] { return presses; });
  v.prop("escapes", [this] { return escapes; });
  v.prop("frame_ms", [this] { return frame_ms; });
}
