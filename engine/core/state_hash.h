#pragma once
// A hash of simulation state for determinism checks (replays, bug reports): FNV-1a over the bytes of
// each value added.
#include <cstdint>
#include <cstring>

namespace eng {

struct state_hash {
  std::uint64_t h = 1469598103934665603ull;  // FNV-1a offset basis
  // Mixes in the bytes of v (a plain value: numbers, vectors, quaternions).
  template <class T>
  void add(const T& v) {
    unsigned char b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
    for (unsigned char c : b) h = (h ^ c) * 1099511628211ull;
  }
};

}  // namespace eng
