#include "engine/tween/tween_manager.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

int axis_index(tween_axis a) { return a == tween_axis::all ? -1 : int(a) - 1; }

vec3 read_value(const object* o, tween_property p) {
  switch (p) {
    case tween_property::position:
      return o->local_position();
    case tween_property::euler:
      return o->local_euler();
    case tween_property::scale:
      return o->local_scale();
  }
  return vec3{0};
}

// Writes the driven axes of v, keeping the others as they are now (Euler: as they were at the start,
// because the angles read back from a rotation need not be the ones that were written).
void write_value(object* o, const detail::tween_state& s, vec3 v) {
  const int i = axis_index(s.params.axis);
  switch (s.params.property) {
    case tween_property::position: {
      vec3 cur = o->local_position();
      if (i < 0)
        cur = v;
      else
        cur[i] = v[i];
      o->set_local_position(cur);
      break;
    }
    case tween_property::euler: {
      vec3 cur = s.from;
      if (i < 0)
        cur = v;
      else
        cur[i] = v[i];
      o->set_local_euler(cur);
      break;
    }
    case tween_property::scale: {
      vec3 cur = o->local_scale();
      if (i < 0)
        cur = v;
      else
        cur[i] = v[i];
      o->set_local_scale(cur);
      break;
    }
  }
}

float lerp_exact(float a, float b, float e) {
  if (e == 0) return a;
  if (e == 1) return b;
  return a + (b - a) * e;
}

// write_value of the value at progress e, working out only the axes that are written.
void write_eased(object* o, const detail::tween_state& s, float e) {
  const int i = axis_index(s.params.axis);
  if (i < 0) {
    write_value(o, s, vec3{lerp_exact(s.from.x, s.to.x, e), lerp_exact(s.from.y, s.to.y, e), lerp_exact(s.from.z, s.to.z, e)});
    return;
  }
  vec3 v{0};
  v[i] = lerp_exact(s.from[i], s.to[i], e);
  write_value(o, s, v);
}

// Reads the start value and works out the end value.
void begin(detail::tween_state& s, const object* o) {
  s.from = read_value(o, s.params.property);
  vec3 to = s.params.relative ? s.from + s.params.to : s.params.to;
  const int i = axis_index(s.params.axis);
  if (i >= 0) {
    // Only the driven axis moves: the others end where they began.
    vec3 only = s.from;
    only[i] = to[i];
    to = only;
  }
  s.to = to;
}

// Advances one tween by dt seconds and writes its value.
void advance(detail::tween_state& s, object* o, double dt) {
  if (s.waiting) {
    s.wait_left -= dt;
    if (s.wait_left > 0) return;
    // The part of the frame after the delay ran out already counts as running time.
    dt = -s.wait_left;
    s.waiting = false;
    begin(s, o);
  }
  const double d = s.params.duration;
  bool finished = d <= 0;
  if (!finished) {
    s.t += dt;
    if (s.t >= d) {
      const double whole = std::floor(s.t / d);
      s.leg += std::int64_t(whole);
      s.t -= whole * d;
      while (s.t >= d) {
        s.t -= d;
        ++s.leg;
      }
      if (s.t < 0) s.t = 0;
    }
    finished = s.legs > 0 && s.leg >= s.legs;
  }
  const bool ping_pong = s.params.loop == loop_type::ping_pong;
  if (finished) {
    // The end value is written exactly: after an even number of ping-pong legs the start, else the target.
    const bool back_home = ping_pong && s.legs > 0 && s.legs % 2 == 0;
    write_value(o, s, back_home ? s.from : s.to);
    s.dead = true;
    if (s.params.on_complete) {
      auto fn = std::move(s.params.on_complete);
      fn();
    }
    return;
  }
  const double u = s.t / d;
  // A backward ping-pong leg is the forward leg played in reverse time.
  const float forward = float(ping_pong && (s.leg % 2) == 1 ? 1 - u : u);
  const float e = apply_ease(s.params.curve, forward);
  write_eased(o, s, e);
}

}  // namespace

tween_manager::tween_manager() : rt_(runtime::current()) {}

tween_manager::~tween_manager() = default;

tween_manager& tween_manager::get() { return runtime::current()->service<tween_manager>(); }

tween_handle tween_manager::add(object* o, tween_params params) {
  auto s = std::make_shared<detail::tween_state>();
  s->target.reset(o);
  s->born_frame = rt_->time().frame_count;
  if (params.loop == loop_type::none)
    s->legs = 1;
  else if (params.loops < 0)
    s->legs = 0;
  else
    s->legs = std::max(1, params.loops);
  s->params = std::move(params);
  s->wait_left = s->params.delay;
  s->waiting = s->params.delay > 0;
  if (!s->waiting) begin(*s, o);
  tweens_.push_back(s);
  return tween_handle(s);
}

int tween_manager::stop_all(const object* o) {
  int n = 0;
  for (auto& s : tweens_) {
    if (!s->dead && s->target.get() == o) {
      s->dead = true;
      ++n;
    }
  }
  if (!stepping_) compact();
  return n;
}

int tween_manager::count(const object* o) const {
  int n = 0;
  for (auto& s : tweens_)
    if (!s->dead && s->target.get() == o) ++n;
  return n;
}

std::size_t tween_manager::active_count() const {
  std::size_t n = 0;
  for (auto& s : tweens_)
    if (!s->dead && s->target) ++n;
  return n;
}

void tween_manager::compact() {
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const auto& s) { return s->dead; }), tweens_.end());
}

void tween_manager::late_frame() {
  const float dt = rt_->time().delta;
  if (!(dt > 0)) return;  // time scale 0: nothing moves, nothing is written
  const long long frame = rt_->time().frame_count;
  stepping_ = true;
  // By index: completion callbacks may begin tweens (appended, and they wait for the next frame) or
  // stop them (marked dead; nothing is removed before the loop ends, so the states stay put).
  for (std::size_t i = 0; i < tweens_.size(); ++i) {
    detail::tween_state* s = tweens_[i].get();
    if (s->dead) continue;
    object* o = s->target.get();
    if (!o) {
      s->dead = true;
      continue;
    }
    if (s->born_frame == frame || !o->active_in_hierarchy()) continue;
    advance(*s, o, dt);
  }
  stepping_ = false;
  compact();
}

}  // namespace eng
