#pragma once
// The wall clock the game reads for waits that outlast a session (a time skin every 24 hours): local
// time under the system's zone and daylight-saving rules, shifted by an offset that scripts and tests
// set so that a day's wait passes in a moment. Reachable by scripts as `@clock`.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/component.h"

namespace eng {

// 100-nanosecond ticks, the unit of every local time below.
using ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
// Ticks per second.
inline constexpr std::int64_t ticks_per_second = 10'000'000;
// Local ticks of 1970-01-01 00:00:00 counted from midnight at the start of 1 January of year 1.
inline constexpr std::int64_t unix_epoch_ticks = 621'355'968'000'000'000;

namespace wall_clock {

// Now, as local ticks since 0001-01-01 00:00 (Gregorian): the system time plus the offset, read in
// the system's time zone with its daylight-saving rule for that instant.
std::int64_t now_local_ticks();
// Local ticks of a UTC instant under the system's zone rules (no offset applied).
std::int64_t local_ticks_of(std::chrono::system_clock::time_point utc);
// "2026-12-25 13:05:09" for a count of local ticks.
std::string format_local(std::int64_t local_ticks);

// Shift added to the system time, seconds (positive: the clock runs ahead). Kept across scene loads.
double offset_seconds();
void set_offset_seconds(double s);
// Pins the system time that the offset is added to (tests); nullopt follows the system clock again.
void set_fixed_utc(std::optional<std::chrono::system_clock::time_point> utc);

}  // namespace wall_clock

// The scene face of the wall clock: `set @clock.offset_seconds 86400` runs it a day ahead,
// `call @clock.advance 3600` moves it on by an hour, `get @clock.now` reads it.
class clock_service : public component {
 public:
  void on_create() override;
  void on_destroy() override;
  void visit(field_visitor& v) override;
};

}  // namespace eng
