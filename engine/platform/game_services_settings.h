#pragma once
// The settings of the local game-services client (assets/services/game_services.settings): its boards by
// name with their 18-character ids, local rivals on them, and the achievements it unlocks.
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

struct board_setting {
  std::string name;                                          // what the game reports to ("10", "clear")
  std::string id;                                            // the platform id: 18 letters and digits
  std::string title;                                         // shown on the board
  bool lower_is_better = false;                              // times: the least first
  bool time_ms = false;                                      // values are milliseconds, shown as seconds
  std::vector<std::pair<std::string, std::int64_t>> rivals;  // other local profiles' scores
};

struct achievement_setting {
  std::string id;
  std::string title, text;
  std::string board;                  // the board whose reports unlock it
  std::int64_t at_least = INT64_MIN;  // unlocked by a report of at least this value...
  std::int64_t at_most = INT64_MAX;   // ...and at most this value
};

struct game_services_settings {
  bool auto_sign_in = true;    // the package signs in by itself when it starts
  float sign_in_delay = 0.8f;  // seconds sign-in takes
  std::string player = "You";
  std::vector<board_setting> boards;
  std::vector<achievement_setting> achievements;

  const board_setting* board(const std::string& name) const;
};

// Whether text is a board id: exactly 18 ASCII letters and digits.
bool valid_board_id(const std::string& id);
// Reads settings from JSON text; entries that are malformed are left out with one log line each.
// False (settings untouched) when the text is not a settings object.
bool parse_game_services_settings(const std::string& json_text, game_services_settings& out);

}  // namespace eng
