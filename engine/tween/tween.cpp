/*
 * Turns the public tween calls into work for the current runtime's manager: the shorthands fill a
 * tween_params and go through tween(), which hands it over. Handles reach the resulting state
 * through a weak pointer, so calls on an ended tween have no effect. A handle's stop only marks
 * the state dead, and the manager removes it in a later sweep.
 */
#include "engine/tween/tween.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/tween/tween_manager.h"

namespace eng {

std::span<const char* const> enum_names(tween_property) {
  static const char* n[] = {"position", "euler", "scale"};
  return n;
}

std::span<const char* const> enum_names(tween_axis) {
  static const char* n[] = {"all", "x", "y", "z"};
  return n;
}

std::span<const char* const> enum_names(loop_type) {
  static const char* n[] = {"none", "restart", "ping_pong"};
  return n;
}

bool tween_handle::running() const {
  auto s = s_.lock();
  // The state can outlast its object until the next step, so the target is tested too.
  return s && !s->dead && s->target;
}

void tween_handle::stop() {
  if (auto s = s_.lock()) s->dead = true;
}

tween_handle& tween_handle::on_complete(std::function<void()> fn) {
  // Even a tween of zero duration finishes no earlier than the next frame, so a callback chained
  // onto the call that began it is set in time.
  if (auto s = s_.lock(); s && !s->dead) s->params.on_complete = std::move(fn);
  return *this;
}

tween_handle tween(object* o, tween_params params) {
  if (!o) return {};
  if (!runtime::current()) {
    log("tween", "no runtime to run a tween on '", o->name(), "'");
    return {};
  }
  return tween_manager::get().add(o, std::move(params));
}

namespace {
// Delay and relative keep their defaults: shorthands begin at once, towards an absolute value.
tween_handle shorthand(object* o, tween_property p, tween_axis a, vec3 to, float seconds, ease e, loop_type l,
                       int loops) {
  tween_params s;
  s.property = p;
  s.axis = a;
  s.to = to;
  s.duration = seconds;
  s.curve = e;
  s.loop = l;
  s.loops = loops;
  return tween(o, std::move(s));
}
}  // namespace

tween_handle tween_local_position(object* o, vec3 to, float seconds, ease e, loop_type l, int loops) {
  return shorthand(o, tween_property::position, tween_axis::all, to, seconds, e, l, loops);
}
tween_handle tween_local_x(object* o, float to, float seconds, ease e, loop_type l, int loops) {
  // Only the x component is driven; the zeros never reach the object.
  return shorthand(o, tween_property::position, tween_axis::x, vec3{to, 0, 0}, seconds, e, l, loops);
}
tween_handle tween_local_y(object* o, float to, float seconds, ease e, loop_type l, int loops) {
  return shorthand(o, tween_property::position, tween_axis::y, vec3{0, to, 0}, seconds, e, l, loops);
}
tween_handle tween_local_z(object* o, float to, float seconds, ease e, loop_type l, int loops) {
  return shorthand(o, tween_property::position, tween_axis::z, vec3{0, 0, to}, seconds, e, l, loops);
}
tween_handle tween_local_euler(object* o, vec3 degrees, float seconds, ease e, loop_type l, int loops) {
  return shorthand(o, tween_property::euler, tween_axis::all, degrees, seconds, e, l, loops);
}
tween_handle tween_local_scale(object* o, vec3 to, float seconds, ease e, loop_type l, int loops) {
  return shorthand(o, tween_property::scale, tween_axis::all, to, seconds, e, l, loops);
}

int stop_tweens(const object* o) {
  runtime* r = runtime::current();
  // The lookup may give null, for which the answer is 0.
  tween_manager* m = r ? r->find_service<tween_manager>() : nullptr;
  return o && m ? m->stop_all(o) : 0;
}

int tween_count(const object* o) {
  runtime* r = runtime::current();
  tween_manager* m = r ? r->find_service<tween_manager>() : nullptr;
  return o && m ? m->count(o) : 0;
}

}  // namespace eng
