/*
 * Turns stage numbers, times and positions into the labels and fractions the screens show, and
 * typed text into a stage number. Nothing is stored between calls, but the time texts also depend
 * on the device's number format.
 */
#include "src/ui/screen_rules.h"

#include <cctype>
#include <charconv>
#include <limits>

#include "engine/platform/device_locale.h"

namespace screen_rules {

std::optional<int> stage_field_number(std::string_view text) {
  std::string s(text);
  if (s.find('.') != std::string::npos && s.find('-') == std::string::npos) {
    // Only the first dot goes: "1.2.3" becomes "-12.3", which the parse below refuses at the
    // remaining dot.
    s.erase(s.find('.'), 1);
    s.insert(s.begin(), '-');
  }
  std::size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  // std::from_chars does not accept a leading plus, so it is skipped here.
  if (b < e && s[b] == '+') ++b;
  if (b == e) return std::nullopt;
  long long v = 0;
  const char* first = s.data() + b;
  const char* last = s.data() + e;
  auto [p, ec] = std::from_chars(first, last, v);
  // The parse must reach the end, so "12a" is refused instead of being read as 12.
  if (ec != std::errc() || p != last) return std::nullopt;
  // Parsing into a long long lets values outside int be refused before the cast.
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
  return int(v);
}

std::string time_text(float seconds) { return eng::format_fixed(seconds, 2, eng::device_number_format()); }

std::string best_time_text(float seconds) { return seconds < 1 ? "----" : time_text(seconds); }

std::string rank_game_label(int stage) { return "TIME ATTACK-" + std::to_string(stage); }

std::string next_stage_text(int shown_stage, int current_stage, int best_stage, int max_stage) {
  if (current_stage == max_stage) return "";
  return current_stage == best_stage ? std::to_string(shown_stage + 1) : "-";
}

float stage_progress(float z, float start_z, float goal_z) {
  const float len = goal_z - start_z;
  if (len == 0) return 0;
  // From 10 to 50, z = 30 gives 0.5 and z = 0 gives -0.25.
  const float r = (z - start_z) / len;
  return r < 1 ? r : 1;
}

}  // namespace screen_rules
