/*
 * Converts instants to local tick counts and those counts to text with integer calendar
 * arithmetic. The current time is the pinned or system instant plus the offset, and only then is
 * the time zone applied; formatting needs no zone because its input is already local. The offset
 * and the pin are globals of this file, so they outlive the component that exposes them to
 * scripts.
 */
#include "engine/platform/clock.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/core/component_registry.h"
#include "engine/core/singletons.h"

namespace eng {

BD_REGISTER_COMPONENT_AS(clock_service, "clock", clock_service);

namespace {
double g_offset = 0;
std::optional<std::chrono::system_clock::time_point> g_fixed;

// Days from 1970-01-01 to the civil date y-m-d (proleptic Gregorian).
std::int64_t days_from_civil(std::int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, which puts the leap day last; January and February belong to the
  // year before.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = unsigned(y - era * 400);
  // Day of the March-based year: 25 December is month 9, so (153 * 9 + 2) / 5 + 25 - 1 = 299.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + std::int64_t(doe) - 719468;
}

// Floor division for the negative tick counts of dates before 1970.
std::int64_t floor_div(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
}  // namespace

namespace wall_clock {

std::int64_t local_ticks_of(std::chrono::system_clock::time_point utc) {
  const std::int64_t utc_ticks = std::chrono::duration_cast<ticks>(utc.time_since_epoch()).count();
  // Floored so that frac is never negative: one tick before 1970 gives second -1 and frac
  // 9,999,999.
  const std::time_t secs = std::time_t(floor_div(utc_ticks, ticks_per_second));
  const std::int64_t frac = utc_ticks - std::int64_t(secs) * ticks_per_second;
  std::tm tm{};
  if (!localtime_r(&secs, &tm)) return unix_epoch_ticks + utc_ticks;
  // The broken-down local time names the local day and second exactly, whatever the zone's rules.
  const std::int64_t days =
      days_from_civil(std::int64_t(tm.tm_year) + 1900, unsigned(tm.tm_mon + 1), unsigned(tm.tm_mday));
  const std::int64_t local_secs = days * 86400 + tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec;
  return unix_epoch_ticks + local_secs * ticks_per_second + frac;
}

std::int64_t now_local_ticks() {
  const auto base = g_fixed ? *g_fixed : std::chrono::system_clock::now();
  const auto shift =
      std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(g_offset));
  // Shifting before the zone lookup applies the daylight-saving rule of the shifted instant, not
  // of the real one.
  return local_ticks_of(base + shift);
}

std::string format_local(std::int64_t local_ticks) {
  const std::int64_t secs = floor_div(local_ticks - unix_epoch_ticks, ticks_per_second);
  const std::int64_t days = floor_div(secs, 86400);
  const std::int64_t sod = secs - days * 86400;
  // Civil date from days since 1970-01-01 (the inverse of days_from_civil).
  const std::int64_t z = days + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = unsigned(z - era * 146097);
  // Removes the leap days before dividing; the era's last day, 146096, gives 145999 / 365 = 399
  // and not 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  // January and February go back to the following calendar year, undoing the March-based count.
  const std::int64_t y = std::int64_t(yoe) + era * 400 + (m <= 2);
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04lld-%02u-%02u %02d:%02d:%02d", (long long)y, m, d, int(sod / 3600),
                int(sod / 60 % 60), int(sod % 60));
  return buf;
}

double offset_seconds() { return g_offset; }
// NaN and infinities become 0, since they cannot be converted to the clock's integer duration.
void set_offset_seconds(double s) { g_offset = std::isfinite(s) ? s : 0; }
void set_fixed_utc(std::optional<std::chrono::system_clock::time_point> utc) { g_fixed = utc; }

}  // namespace wall_clock

void clock_service::on_create() { set_singleton("clock", this); }

void clock_service::on_destroy() {
  if (find_singleton("clock") == this) set_singleton("clock", nullptr);
}

void clock_service::visit(field_visitor& v) {
  v.prop(
      "offset_seconds", [] { return wall_clock::offset_seconds(); },
      [](double s) { wall_clock::set_offset_seconds(s); });
  v.prop("now", [] { return wall_clock::format_local(wall_clock::now_local_ticks()); });
  // Given as text because counts near 6.2e17 exceed 2^53, beyond which a double cannot hold every
  // integer.
  v.prop("now_ticks", [] { return std::to_string(wall_clock::now_local_ticks()); });
  // Adds to the present offset, so two calls with 3600 move the clock two hours.
  v.op("advance", [](double s) { wall_clock::set_offset_seconds(wall_clock::offset_seconds() + s); });
}

}  // namespace eng
