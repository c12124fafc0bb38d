#pragma once
// A configured list of tweens played on an object: the animation of an obstacle set up in its
// template and started by `play` (from code, a message or play_on_start).
//
// The steps are parallel lists indexed by step; `kinds` sets how many steps there are, and a shorter
// list gives its default to the steps it does not reach. For a one-axis step the target is the
// component of `targets` on that axis. Steps play all at once, each after its own delay, or with
// `sequential` one after another: a step's delay then counts from the end of the step before it, and
// the steps after an endless one never play.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/tween/tween.h"

namespace eng {

// Whether a step's target is a value to reach or an offset from where the step begins.
enum class tween_mode { to, by };
std::span<const char* const> enum_names(tween_mode);

class tween_sequence : public component {
 public:
  tween_sequence() = default;
  tween_sequence(const tween_sequence& o);  // copies the configuration, not the tweens in flight

  // --- steps ---
  std::vector<tween_property> kinds;  // property of each step; its length is the number of steps
  std::vector<tween_axis> axes;       // default all
  std::vector<vec3> targets;          // target or offset (Euler degrees for euler); default zero
  std::vector<float> durations;       // seconds per leg; default 1
  std::vector<float> delays;          // seconds before the step; default 0
  std::vector<ease> eases;            // default out_quad
  std::vector<loop_type> loop_types;  // default none
  std::vector<int> loops;             // legs in all, -1 endless; default 0 (one leg)
  std::vector<tween_mode> modes;      // default to

  bool sequential = false;     // steps one after another instead of all at once
  bool play_on_start = false;  // play before the first frame
  ref<object> target;          // object the steps move; none: this component's object

  // Starts the steps from where the object is now; a sequence already playing is stopped first.
  void play();
  // Stops the steps of this sequence where they are (other tweens on the object go on).
  void stop();
  // Some step is still waiting or running.
  bool playing() const;

  void visit(field_visitor& v) override;
  void on_start() override;
  void on_destroy() override;

 private:
  // The step's settings with the defaults of the lists it is missing from.
  tween_params step(std::size_t i) const;
  std::vector<tween_handle> running_;
};

}  // namespace eng
