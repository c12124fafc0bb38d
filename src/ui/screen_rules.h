#pragma once
// The rules behind what the menus and in-stage screens show, as plain functions of the game's state.
#include <optional>
#include <string>
#include <string_view>

namespace screen_rules {

// The stage-number field: a text with "." and no "-" loses its first "." and gains a leading "-"
// (1.3 is the test stage -13, 5. is -5); then it must be a whole decimal number, blanks around it
// allowed. Nothing for any other text.
std::optional<int> stage_field_number(std::string_view text);
// The best-time label: "----" below one second (no record yet), else two decimals ("23.40").
std::string best_time_text(float seconds);
// The running time: two decimals.
std::string time_text(float seconds);
// The time-attack entry's label: "TIME ATTACK-20".
std::string rank_game_label(int stage);
// A time-attack entry is playable once the best stage has moved past it.
inline bool rank_game_playable(int stage, int best_stage) { return stage < best_stage; }
// The stage bar's next number: "" on the last stage, the next number on the furthest stage reached,
// "-" on a replayed one.
std::string next_stage_text(int shown_stage, int current_stage, int best_stage, int max_stage);
// The stage bar's fill: (z - start) / (goal - start), at most 1 and without a lower bound; 0 when the
// stage has no length.
float stage_progress(float z, float start_z, float goal_z);
// The camera-mode label from the stored "camMode": "ON" when the world bends (mode 0), else "OFF".
inline const char* cam_mode_text(int cam_mode) { return cam_mode == 0 ? "ON" : "OFF"; }
// A revive is offered when the hero has a revive point and a life left, or the revive-test switch.
inline bool revive_offered(bool has_revive_point, int life, bool revive_test) {
  return has_revive_point && (life > 0 || revive_test);
}

}  // namespace screen_rules
