#pragma once
// Every key of the saved progress and its default, in one place. No other state outlives a run.
#include <cstdint>
#include <string>
#include <string_view>

namespace pref_keys {

// Fixed keys.
inline constexpr std::string_view best_stage = "bestStage";       // int: highest playable stage, 51 = all cleared
inline constexpr std::string_view current_skin = "currentSkin";   // int: skin number, position from 0 in the catalogue
inline constexpr std::string_view was_rate = "wasRate";           // int: 1 = the rate prompt was used, not shown again
inline constexpr std::string_view cam_mode = "camMode";           // int: 0 = bent world, any other value = flat
inline constexpr std::string_view skin_size = "skinSize";         // int: display size index of the skin, 0..4
inline constexpr std::string_view option_sound = "option_sound";  // int: 1 = sound on, any other value = off
inline constexpr std::string_view option_vib = "option_vib";      // int: 1 = vibration on, any other value = off
inline constexpr std::string_view lang = "lang";                  // int: text table row; negative = device language
inline constexpr std::string_view tut0clear = "tut0clear";        // int: 1 = the first-stage tutorial is not started
// text: start of the current time-skin wait, decimal 100 ns ticks since 0001-01-01 local time. Written on the
// first read when absent, so it has no default here.
inline constexpr std::string_view last_skin_time = "lastSkinTime";

// Defaults of the fixed keys.
inline constexpr std::int32_t best_stage_default = 1;
inline constexpr std::int32_t current_skin_default = 0;
inline constexpr std::int32_t was_rate_default = 0;
inline constexpr std::int32_t cam_mode_default = 1;
inline constexpr std::int32_t skin_size_default = 0;
inline constexpr std::int32_t option_sound_default = 1;
inline constexpr std::int32_t option_vib_default = 1;
inline constexpr std::int32_t lang_default = -1;
inline constexpr std::int32_t tut0clear_default = 0;

// Formed keys.
inline constexpr std::string_view time_score_prefix = "timeScore";
inline constexpr std::string_view skin_prefix = "skin_";

// text: best clearing time of a stage in seconds, two decimals ("23.40"); key "timeScore10" for stage 10.
inline std::string time_score(int stage) { return std::string(time_score_prefix) + std::to_string(stage); }
inline constexpr std::string_view time_score_default = "0";

// int: unlock state of the skin with this code (0 locked, 1 claimable, 2 owned); key "skin_" + code.
inline std::string skin(std::string_view code) { return std::string(skin_prefix) + std::string(code); }
inline constexpr std::int32_t skin_state_default = 0;

}  // namespace pref_keys
