#pragma once
// Stage numbers the game accepts from outside: the command line, replay files, the store and scripts.
// Negative numbers are replayed stages; anything beyond this range is refused or clamped.

constexpr int stage_min = -1000;  // lowest accepted stage number
constexpr int stage_max = 1000;   // highest accepted stage number

// Whether s is a stage number the game may be asked for.
constexpr bool stage_in_range(long long s) { return s >= stage_min && s <= stage_max; }
