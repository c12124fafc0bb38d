/*
 * Switches components on and off and runs their routines. start_routine lists a shared state and
 * resumes it at once; resume_routine runs one step and hands an ended or stopped routine to
 * finish_routine, which destroys the coroutine frame and unlists it. A frame must not be destroyed
 * while it runs, so stop_all_routines only marks a running one and leaves its frame for later.
 */
#include "engine/core/component.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/core/scheduler.h"

namespace eng {

component::component(const component& o) : detail::ref_target(), enabled_(o.enabled_) {}

component::~component() { stop_all_routines(); }

std::string_view component::type_name() const { return type_ ? std::string_view(type_->name) : std::string_view("?"); }

void component::set_enabled(bool e) {
  if (e == enabled_) return;
  enabled_ = e;
  // Without an object only the flag changes; with one, enabling takes effect now only if the
  // object is active in hierarchy.
  if (!owner_) return;
  if (e && owner_->active_in_hierarchy()) owner_->activate_component(this);
  if (!e) owner_->deactivate_component(this);
}

void component::start_routine(routine r) {
  if (!hooked_) return;
  auto h = r.release();
  if (!h) return;
  auto s = std::make_shared<detail::routine_state>();
  s->top = h;
  s->current = h;
  s->owner = this;
  h.promise().state = s.get();
  // Listed before the first step, so that finish_routine finds and removes a routine that ends at
  // once.
  routines_.push_back(s);
  resume_routine(s);
}

void resume_routine(const std::shared_ptr<detail::routine_state>& s) {
  if (s->stopped || s->done || !s->current) return;
  s->running = true;
  s->current.resume();
  s->running = false;
  if ((s->done || s->stopped) && s->owner) s->owner->finish_routine(s.get());
}

void component::finish_routine(detail::routine_state* s) {
  s->stopped = true;
  if (s->top) {
    s->top.destroy();
    s->top = {};
    s->current = {};
  }
  auto it = std::find_if(routines_.begin(), routines_.end(), [s](auto& p) { return p.get() == s; });
  if (it != routines_.end()) routines_.erase(it);
}

void component::stop_all_routines() {
  // A routine that stops its own component finishes its current step; its frame goes afterwards.
  auto list = std::move(routines_);
  // A moved-from vector has unspecified contents, so it is emptied before running routines are put
  // back into it.
  routines_.clear();
  for (auto& s : list) {
    s->stopped = true;
    if (s->running) {
      s->owner = nullptr;  // resume_routine will not find an owner; destroy the frame here later
      routines_.push_back(s);
      continue;
    }
    if (s->top) {
      s->top.destroy();
      s->top = {};
      s->current = {};
    }
  }
  // Keep running routines listed (stopped) so their frames are destroyed with the component.
  for (auto& s : routines_) s->owner = this;
}

void component::invoke_after(double seconds, std::function<void()> fn) {
  runtime* r = runtime::current();
  if (!r) return;
  r->routines().add_call(this, r->time().time + seconds, std::move(fn));
}

}  // namespace eng
