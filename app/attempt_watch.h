#pragma once
// What a whole-stage run reports beside its outcome: a hash of the state it ended in (every body and
// the game's own state), and the bumps the hero took with the highest speed it reached within a second
// of any of them. A red-block bump that ends the attempt 1.5 s later was a home run, reported apart.
// Watching changes nothing in the run.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace eng {
class runtime;
struct state_hash;
}  // namespace eng

class attempt_watch {
 public:
  // One bump and the top speed within a second after it.
  struct bump {
    double at = 0;     // game time, seconds
    std::string with;  // tag of the piece: block, blockRed or wall
    double from = 0;   // hero speed as the bump was seen, units per second
    double top = 0;    // highest hero speed within a second after it (before any home run), units per second
    double top_at = 0;
    bool home_run = false;  // a red bump that ended the attempt 1.5 s later, or a bump in its flight
  };

  // Call after every frame of the attempt.
  void after_frame(eng::runtime& rt);
  // FNV-1a over every rigid body's position, rotation, velocity and spin, the hero's boost and
  // game-over height, the game's states and clock, and the physics step count.
  static std::uint64_t end_state(eng::runtime& rt);
  // Mixes the same values into s (for a caller that hashes more after them).
  static void add_end_state(eng::state_hash& s, eng::runtime& rt);
  // The same as 16 hexadecimal digits.
  static std::string end_state_hex(eng::runtime& rt);

  // Every bump so far, its top speed filled in.
  std::vector<bump> bumps() const;
  // The bump after which the hero was fastest, among the home runs or the others (none: nullopt).
  std::optional<bump> fastest(bool home_runs) const;

 private:
  const struct bump_log* log_ = nullptr;  // the note on the hero, and how many bumps it had told
  int told_ = 0;
  double flight_ = -1;  // game time of the home run, if one ended the attempt
  std::vector<bump> bumps_;
  std::vector<std::pair<double, double>> speeds_;  // game time and hero speed of every frame
};
