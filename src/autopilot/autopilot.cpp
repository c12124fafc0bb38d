#include "src/autopilot/autopilot.h"

#include <cmath>

#include "engine/core/component_registry.h"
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
}  // namespace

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

void autopilot::press(bool down) {
  // A finger on the open stage, below the middle of the screen, where no control sits.
  eng::input_event e;
  e.type = down ? eng::input_event::kind::pointer_down : eng::input_event::kind::pointer_up;
  e.source = eng::pointer_source::touch;
  e.finger = 0;
  e.position = eng::input().screen_size() * eng::vec2(0.5f, 0.75f);
  eng::push_input_event(e);
  if (down && !pressing) ++presses;
  pressing = down;
}

void autopilot::on_frame() {
  game* g = game::instance;
  hero* h = hero::instance;
  const bool driving =
      on && g && h && h->rigid && g->st_game() == en_game::game && g->st_play() == en_play::play && !h->bl_clear;
  if (!driving) {
    if (pressing) press(false);
    started_ = false;
    return;
  }
  look();
  const double now = eng::game_time().time;
  const eng::vec3 v = h->rigid->velocity();
  // A throw from a jump pad is plain to see: the hero shoots up from a pad.
  if (v.y > 3) {
    if (const cell* c = floor_at(h->owner()->position().x, h->owner()->position().z);
        c && c->kind == ground::jump && now - last_jump_ > 0.5)
      last_jump_ = now;
  }
  // The boost shows on the hero and in the boost bar.
  boosting_ = h->bl_boost;
  boost_left_ = h->boostTimer();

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
  // A turn about a tilted up axis would roll the hero over: wait until it stands level again.
  if (now < next_plan_ || h->owner()->up().y < 0.94f) return;
  next_plan_ = now + plan_interval;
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
  v("pressing", pressing);
  v("target_yaw", target_yaw);
  v("plan_cost", plan_cost);
  v("plans", plans);
  v("presses", presses);
}
