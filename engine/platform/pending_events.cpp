/*
 * Holds callbacks in an unsorted list and takes the due ones out before running the first, so a
 * callback may add events without disturbing the loop.
 */
#include "engine/platform/pending_events.h"

#include <algorithm>

namespace eng {

void pending_events::at(double due, std::function<void()> fn) { list_.push_back({due, next_++, std::move(fn)}); }

void pending_events::run(double now) {
  std::vector<event> due;
  for (auto it = list_.begin(); it != list_.end();) {
    // The slack absorbs rounding in computed times.
    if (it->due <= now + 1e-9) {
      due.push_back(std::move(*it));
      it = list_.erase(it);
    } else {
      ++it;
    }
  }
  std::sort(due.begin(), due.end(),
            [](const event& a, const event& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
  for (auto& e : due) e.fn();
}

}  // namespace eng
