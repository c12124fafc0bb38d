#pragma once
// One seedable uniform source of random numbers for the whole game.
#include <cstdint>

namespace eng {

class random_source {
 public:
  explicit random_source(std::uint64_t seed = 1) { reseed(seed); }
  void reseed(std::uint64_t seed);
  std::uint64_t seed() const { return seed_; }
  // Uniform float in [a, b] (both ends included).
  float range(float a, float b);
  // Uniform integer in [min, max_exclusive); min when the range is empty.
  int range_int(int min, int max_exclusive);
  // Uniform 32 random bits.
  std::uint32_t next_u32();

 private:
  std::uint64_t seed_ = 1;
  std::uint64_t s_[2] = {0, 0};
};

}  // namespace eng
