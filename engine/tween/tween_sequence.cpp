/*
 * Turns parallel lists of step settings into running tweens on one object. play() ends the
 * previous run, has step() gather the settings of each index, and keeps the handles that tween()
 * returns in running_. stop() and playing() work only through those handles, so tweens started
 * elsewhere on the object are neither stopped nor counted. The start and destroy hooks lead into
 * the same play() and stop().
 */
#include "engine/tween/tween_sequence.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

namespace eng {

BD_REGISTER_COMPONENT(tween_sequence);

std::span<const char* const> enum_names(tween_mode) {
  static const char* n[] = {"to", "by"};
  return n;
}

namespace {
template <class T>
T entry(const std::vector<T>& v, std::size_t i, T def) {
  return i < v.size() ? v[i] : def;
}
}  // namespace

// running_ is not copied: a copy begins with no handles, so its stop() has nothing of the
// original's run to end.
tween_sequence::tween_sequence(const tween_sequence& o)
    : component(o),
      kinds(o.kinds),
      axes(o.axes),
      targets(o.targets),
      durations(o.durations),
      delays(o.delays),
      eases(o.eases),
      loop_types(o.loop_types),
      loops(o.loops),
      modes(o.modes),
      sequential(o.sequential),
      play_on_start(o.play_on_start),
      target(o.target) {}

void tween_sequence::visit(field_visitor& v) {
  v("kinds", kinds);
  v("axes", axes);
  v("targets", targets);
  v("durations", durations);
  v("delays", delays);
  v("eases", eases);
  v("loop_types", loop_types);
  v("loops", loops);
  v("modes", modes);
  v("sequential", sequential);
  v("play_on_start", play_on_start);
  v("target", target);
  v.op("play", [this] { play(); });
  v.op("stop", [this] { stop(); });
  v.prop("playing", [this] { return playing(); });
}

tween_params tween_sequence::step(std::size_t i) const {
  tween_params s;
  // No bounds check here, unlike the other lists: i must be below kinds.size(), which the loop in
  // play() keeps to.
  s.property = kinds[i];
  s.axis = entry(axes, i, tween_axis::all);
  s.to = entry(targets, i, vec3{0});
  s.duration = entry(durations, i, 1.0f);
  s.delay = entry(delays, i, 0.0f);
  s.curve = entry(eases, i, ease::out_quad);
  s.loop = entry(loop_types, i, loop_type::none);
  s.loops = entry(loops, i, 0);
  s.relative = entry(modes, i, tween_mode::to) == tween_mode::by;
  return s;
}

void tween_sequence::play() {
  stop();
  object* o = target ? target.get() : owner();
  if (!o) return;
  const std::size_t n = kinds.size();
  for (const std::size_t len : {axes.size(), targets.size(), durations.size(), delays.size(), eases.size(),
                                loop_types.size(), loops.size(), modes.size()}) {
    // The first list that is too long ends the check, so one play() logs at most one such line.
    if (len > n) {
      log("tween", "tween_sequence on '", o->path(), "' has more settings than its ", n, " kinds; the rest is ignored");
      break;
    }
  }
  // Sequential steps are begun together with their delays pushed back by the steps before them: a
  // step then reads its start value in the very frame the one before it ends, so the sequence keeps
  // to game time whatever the frame rate.
  double offset = 0;
  for (std::size_t i = 0; i < n; ++i) {
    tween_params s = step(i);
    if (sequential) {
      const double own_delay = s.delay;
      s.delay = offset + own_delay;
      // Endless takes both a loop type and a negative count; with loop_type::none the count is
      // ignored and the step is one leg.
      const bool endless = s.loop != loop_type::none && s.loops < 0;
      const int legs = s.loop == loop_type::none ? 1 : std::max(1, s.loops);
      // A first step with delay 0.5, duration 1 and 3 looped legs moves offset to 3.5, so a next
      // step with delay 0.2 is begun with 3.7. A negative duration counts as zero, or it would
      // pull later steps earlier.
      offset += own_delay + std::max(0.0, double(s.duration)) * legs;
      running_.push_back(tween(o, std::move(s)));
      if (endless) break;
    } else {
      running_.push_back(tween(o, std::move(s)));
    }
  }
}

void tween_sequence::stop() {
  for (auto& h : running_) h.stop();
  running_.clear();
}

bool tween_sequence::playing() const {
  // Finished handles stay in the list until the next stop() or play(), so its being non-empty does
  // not mean that something runs.
  for (auto& h : running_)
    if (h.running()) return true;
  return false;
}

void tween_sequence::on_start() {
  if (play_on_start) play();
}

void tween_sequence::on_destroy() { stop(); }

}  // namespace eng
