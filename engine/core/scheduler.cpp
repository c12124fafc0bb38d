/*
 * Parks suspended routines and delayed calls until the frame loop finds them due. A wait comes in
 * through schedule_wait, which turns its duration into an absolute wake time on the scaled or real
 * clock and stamps the current frame. run_frame then takes timed waits, frame waits and calls in
 * that order, and run_end_of_frame takes the rest.
 */
#include "engine/core/scheduler.h"

#include "engine/core/component.h"
#include "engine/core/runtime.h"

namespace eng {

namespace detail {
void schedule_wait(routine_state* s, std::coroutine_handle<>, wait_kind kind, double seconds) {
  runtime* rt = runtime::current();
  if (!rt) return;
  const time_state& t = rt->time();
  double wake = 0;
  if (kind == wait_kind::scaled_seconds) wake = t.time + seconds;
  if (kind == wait_kind::real_seconds) wake = t.unscaled_time + seconds;
  rt->routines().add(s->shared_from_this(), kind, wake, t.frame_count);
}
}  // namespace detail

void scheduler::add(const std::shared_ptr<detail::routine_state>& s, wait_kind kind, double wake, long long frame) {
  switch (kind) {
    case wait_kind::scaled_seconds:
    case wait_kind::real_seconds:
      timed_.push_back({s, wake, frame, kind == wait_kind::real_seconds});
      break;
    case wait_kind::next_frame:
      frame_.push_back({s, frame});
      break;
    case wait_kind::end_of_frame:
      end_.push_back(s);
      break;
  }
}

void scheduler::add_call(component* owner, double wake, std::function<void()> fn) {
  calls_.push_back({ref<component>(owner), wake, std::move(fn)});
}

void scheduler::run_frame(double scaled, double real, long long frame) {
  // Each pass works on a snapshot: what a resumed routine registers waits for a later pass.
  timed_swap_.clear();
  timed_swap_.swap(timed_);
  for (auto& e : timed_swap_) {
    if (e.s->stopped) continue;
    const double now = e.real ? real : scaled;
    // The tolerance absorbs rounding in the summed clock: a wake of 2.5 is due at 2.4999999995.
    // The frame test holds even a zero-second wait until a later frame.
    if (e.frame < frame && now + 1e-9 >= e.wake) {
      resume_routine(e.s);
    } else {
      timed_.push_back(std::move(e));
    }
  }
  frame_swap_.clear();
  frame_swap_.swap(frame_);
  for (auto& e : frame_swap_) {
    if (e.s->stopped) continue;
    // A routine resumed by the timed pass in frame 7 may queue a wait stamped 7 here; it goes back
    // until frame 8.
    if (e.frame < frame) {
      resume_routine(e.s);
    } else {
      frame_.push_back(std::move(e));
    }
  }
  calls_swap_.clear();
  calls_swap_.swap(calls_);
  for (auto& c : calls_swap_) {
    if (!c.owner) continue;
    if (scaled + 1e-9 >= c.wake) {
      c.fn();
    } else {
      calls_.push_back(std::move(c));
    }
  }
}

void scheduler::run_end_of_frame() {
  end_swap_.clear();
  end_swap_.swap(end_);
  // A routine that waits for the end of frame again lands in end_, so it cannot loop within this
  // call.
  for (auto& s : end_swap_)
    if (!s->stopped) resume_routine(s);
}

}  // namespace eng
