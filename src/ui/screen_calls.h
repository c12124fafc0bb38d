#pragma once
// The calls the screens make into the rest of the game, each skipped when its receiver is absent.
#include <string>

namespace screen_calls {

// Plays a registered sound on the sound manager of slot 0.
void play_sound(const char* name);
// Shows or hides the panel at a panel path.
void open_panel(const char* path);
void close_panel(const char* path);
// Whether the panel at a panel path is shown (it and every object above it active).
bool panel_open(const char* path);
// Runs a leaderboard operation of the game-services manager by name ("open_leaderboard_clear"), or
// with a stage number ("open_leaderboard_timeRace", 20); logs one line when it is not offered.
void leaderboard(const char* operation);
void leaderboard(const char* operation, int stage);

}  // namespace screen_calls
