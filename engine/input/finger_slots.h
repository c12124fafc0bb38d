#pragma once
// Gives the raw touch ids of a device (any 64-bit number) the small finger ids the game sees: a new
// touch takes the lowest id that no other current touch holds, as phones number their touches.
#include <cstdint>
#include <vector>

namespace eng {

class finger_slots {
 public:
  // Finger id for a touch that went down (its old id when it is already down).
  int down(std::int64_t raw);
  // Finger id of a current touch, or -1.
  int find(std::int64_t raw) const;
  // Frees the id of a touch that went up; returns it, or -1 when the touch was unknown.
  int up(std::int64_t raw);
  // Forgets every touch (the window lost focus).
  void clear() { slots_.clear(); }

 private:
  struct slot {
    bool used = false;
    std::int64_t raw = 0;
  };
  std::vector<slot> slots_;
};

}  // namespace eng
