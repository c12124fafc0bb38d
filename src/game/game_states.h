#pragma once
// Where the player is: on the main menu, driving a stage, or looking at a cleared stage; and within a
// stage whether the hero still drives or has crashed.
#include <span>

enum class en_game { main = 0, game = 1, clear = 2 };
enum class en_play { play = 0, over = 1 };

inline std::span<const char* const> enum_names(en_game) {
  static const char* n[] = {"main", "game", "clear"};
  return n;
}
inline std::span<const char* const> enum_names(en_play) {
  static const char* n[] = {"play", "over"};
  return n;
}
