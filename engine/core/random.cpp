/*
 * Seeded xorshift128+ generator: splitmix spreads one seed over both state words, so equal seeds
 * give equal sequences.
 */
#include "engine/core/random.h"

namespace eng {

namespace {
std::uint64_t splitmix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
}  // namespace

void random_source::reseed(std::uint64_t seed) {
  seed_ = seed;
  std::uint64_t x = seed;
  s_[0] = splitmix(x);
  s_[1] = splitmix(x);
}

std::uint32_t random_source::next_u32() {
  // xorshift128+
  std::uint64_t a = s_[0];
  const std::uint64_t b = s_[1];
  s_[0] = b;
  a ^= a << 23;
  s_[1] = a ^ b ^ (a >> 17) ^ (b >> 26);
  return static_cast<std::uint32_t>((s_[1] + b) >> 32);
}

float random_source::range(float a, float b) {
  // Dividing by 2^32 - 1 lets the largest draw give exactly 1, so b can be reached.
  const double u = next_u32() / 4294967295.0;
  return static_cast<float>(a + (double(b) - a) * u);
}

int random_source::range_int(int min, int max_exclusive) {
  if (max_exclusive <= min) return min;
  const std::uint64_t span = std::uint64_t(std::int64_t(max_exclusive) - min);
  // Takes the high half of draw * span: for [3, 9), a draw of 2^31 gives 3 + 3 = 6.
  return static_cast<int>(min + std::int64_t((std::uint64_t(next_u32()) * span) >> 32));
}

}  // namespace eng
