#pragma once
// The tweens of one runtime and the system that steps them once per frame (late frame hook; see
// tween.h for the timing rules). Made on first use as a service of the current runtime, which
// unhooks and destroys it with itself.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/runtime.h"
#include "engine/tween/tween.h"

namespace eng {

namespace detail {
// One tween in flight.
struct tween_state {
  ref<object> target;
  tween_params params;
  vec3 from{0}, to{0};    // values at the start and the end of an odd leg
  std::int64_t legs = 1;  // legs in all; 0: endless
  std::int64_t leg = 0;   // legs completed
  double t = 0;           // seconds into the current leg
  double wait_left = 0;   // seconds of delay still to run
  bool waiting = false;   // the delay has not run out yet (the start value is not read)
  bool dead = false;
  long long born_frame = 0;  // frame during which it was begun; it does not advance in that frame
};
}  // namespace detail

class tween_manager : public system {
 public:
  tween_manager();
  ~tween_manager() override;
  tween_manager(const tween_manager&) = delete;
  tween_manager& operator=(const tween_manager&) = delete;

  // The manager of the current runtime (made now if needed); the runtime must exist.
  static tween_manager& get();

  // Begins a tween on o (not null); see tween() in tween.h.
  tween_handle add(object* o, tween_params params);
  // Stops every tween on o where it is; returns how many were stopped.
  int stop_all(const object* o);
  // Tweens on o still waiting or running.
  int count(const object* o) const;
  // Tweens still waiting or running, on any object.
  std::size_t active_count() const;

  // Advances every tween by the frame's scaled time.
  void late_frame() override;

 private:
  void compact();

  runtime* rt_;
  std::vector<std::shared_ptr<detail::tween_state>> tweens_;
  bool stepping_ = false;
};

}  // namespace eng
