#pragma once
// Tweens: a local property of a scene object (position, Euler rotation or scale; all axes or one)
// moves from its value when the tween begins to a target over a duration of game time, shaped by an
// easing curve, optionally looping.
//
// Timing: the tweens of the current runtime are stepped once per frame by the tween manager, a system
// made on first use, in the late frame hook (after every component's frame step, the routines and
// the delayed calls, before render). A tween advances by the frame's scaled time, so it stands still
// while the time scale is 0, and a tween begun during a frame first advances in the next frame. Its
// value at a time t after it began depends on t alone, never on how many frames made up t.
//
// Overlaps: tweens are applied in the order they were begun, each writing only the axes it drives,
// so on a property driven by several tweens the one begun last wins. Tweens that all end on the same
// value therefore leave the property exactly there, whatever their overlap.
//
// Lifetime: a tween holds a weak reference to its object; a destroyed object's tweens end quietly
// (no completion callback). A tween on an object that is inactive in hierarchy pauses, keeping its
// place in time, and carries on when the object is active again: a pooled piece taken again resumes
// the idle animation that its start hook began once. Code that begins a tween each time an object is
// enabled should stop_tweens first. Tweens end when the runtime that runs them is destroyed.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "engine/core/math.h"
#include "engine/tween/easing.h"

namespace eng {

class object;

// The local property a tween drives.
enum class tween_property { position, euler, scale };
std::span<const char* const> enum_names(tween_property);

// The axes a tween drives: all three, or one.
enum class tween_axis { all, x, y, z };
std::span<const char* const> enum_names(tween_axis);

// What happens after one leg (one duration): none ends the tween; restart jumps back to the start
// value and runs the leg again; ping_pong runs the next leg backwards in time (back to the start).
enum class loop_type { none, restart, ping_pong };
std::span<const char* const> enum_names(loop_type);

// A loop count meaning "loop until stopped".
inline constexpr int loop_forever = -1;

// Everything that describes one tween.
struct tween_params {
  tween_property property = tween_property::position;
  tween_axis axis = tween_axis::all;
  vec3 to{0};          // target (Euler degrees for euler); for one axis, the component of that axis
  float duration = 1;  // seconds of scaled game time per leg; 0 or less jumps to the end value
  double delay = 0;    // seconds of scaled game time before the tween begins
  ease curve = ease::out_quad;
  loop_type loop = loop_type::none;
  int loops = 0;                      // legs in all for restart and ping_pong (0, 1: one leg); loop_forever: endless
  bool relative = false;              // `to` is an offset from the value at the beginning
  std::function<void()> on_complete;  // runs once after the last leg; not on stop or destruction
};

namespace detail {
struct tween_state;
}

// A caller's handle on a tween; it does not keep the tween alive and reads as ended once it is over.
class tween_handle {
 public:
  tween_handle() = default;
  explicit tween_handle(std::weak_ptr<detail::tween_state> s) : s_(std::move(s)) {}
  // Waiting for its delay or running.
  bool running() const;
  // Ends the tween where it is, without its completion callback.
  void stop();
  // Sets the callback run after the last leg (replaces the one given at the start).
  tween_handle& on_complete(std::function<void()> fn);

 private:
  std::weak_ptr<detail::tween_state> s_;
};

// Begins a tween on o in the current runtime. The start value is read now when there is no delay,
// otherwise when the delay has run out. A null object gives a handle that is not running.
tween_handle tween(object* o, tween_params params);

// Shorthands: drive one local property to `to` over `seconds` per leg.
tween_handle tween_local_position(object* o, vec3 to, float seconds, ease e = ease::out_quad,
                                  loop_type l = loop_type::none, int loops = 0);
tween_handle tween_local_x(object* o, float to, float seconds, ease e = ease::out_quad, loop_type l = loop_type::none,
                           int loops = 0);
tween_handle tween_local_y(object* o, float to, float seconds, ease e = ease::out_quad, loop_type l = loop_type::none,
                           int loops = 0);
tween_handle tween_local_z(object* o, float to, float seconds, ease e = ease::out_quad, loop_type l = loop_type::none,
                           int loops = 0);
// Euler angles in degrees, interpolated per axis from the current angles in [0, 360) (no shortest path).
tween_handle tween_local_euler(object* o, vec3 degrees, float seconds, ease e = ease::out_quad,
                               loop_type l = loop_type::none, int loops = 0);
tween_handle tween_local_scale(object* o, vec3 to, float seconds, ease e = ease::out_quad,
                               loop_type l = loop_type::none, int loops = 0);

// Stops every tween on the object (waiting or running), leaving it where it is; returns how many.
int stop_tweens(const object* o);
// Number of tweens on the object still waiting or running (paused ones count).
int tween_count(const object* o);

}  // namespace eng
