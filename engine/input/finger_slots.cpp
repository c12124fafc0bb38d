/*
 * Maps raw touch ids to indices in slots_, reusing the first free slot.
 */
#include "engine/input/finger_slots.h"

namespace eng {

int finger_slots::down(std::int64_t raw) {
  if (int f = find(raw); f >= 0) return f;
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    if (!slots_[i].used) {
      slots_[i] = {true, raw};
      return int(i);
    }
  }
  slots_.push_back({true, raw});
  return int(slots_.size() - 1);
}

int finger_slots::find(std::int64_t raw) const {
  for (std::size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].used && slots_[i].raw == raw) return int(i);
  return -1;
}

int finger_slots::up(std::int64_t raw) {
  const int f = find(raw);
  // The slot stays in place so that other ids don't shift: after finger 0 lifts, finger 1 is still
  // 1.
  if (f >= 0) slots_[std::size_t(f)].used = false;
  return f;
}

}  // namespace eng
