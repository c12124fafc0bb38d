// The wall clock: local ticks since year 1 under the system's zone rules, and its offset.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "engine/platform/clock.h"

namespace {

using sys = std::chrono::system_clock;

// Runs the test body under the time zone `tz`, restoring the previous one after.
class zone {
 public:
  explicit zone(const char* tz) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", tz, 1);
    tzset();
  }
  ~zone() {
    if (old_)
      setenv("TZ", old_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  std::optional<std::string> old_;
};

sys::time_point utc(long long unix_seconds) { return sys::time_point(std::chrono::seconds(unix_seconds)); }

TEST(wall_clock, ticks_count_from_midnight_of_year_one) {
  zone z("UTC");
  EXPECT_EQ(eng::wall_clock::local_ticks_of(utc(0)), eng::unix_epoch_ticks);
  // 2001-01-01 00:00:00 and a time before 1970.
  EXPECT_EQ(eng::wall_clock::local_ticks_of(utc(978307200)), 631139040000000000LL);
  EXPECT_EQ(eng::wall_clock::local_ticks_of(utc(-86400)), eng::unix_epoch_ticks - 86400 * eng::ticks_per_second);
  EXPECT_EQ(eng::wall_clock::format_local(631139040000000000LL + 3723 * eng::ticks_per_second), "2001-01-01 01:02:03");
  EXPECT_EQ(eng::wall_clock::format_local(0), "0001-01-01 00:00:00");
}

TEST(wall_clock, local_time_follows_the_zone_and_its_daylight_saving_rule) {
  zone z("Europe/Berlin");
  // 2026-01-15 12:00 UTC is 13:00 in winter; 2026-07-15 12:00 UTC is 14:00 in summer.
  EXPECT_EQ(eng::wall_clock::format_local(eng::wall_clock::local_ticks_of(utc(1768478400))), "2026-01-15 13:00:00");
  EXPECT_EQ(eng::wall_clock::format_local(eng::wall_clock::local_ticks_of(utc(1784116800))), "2026-07-15 14:00:00");
  // Across the spring change (2026-03-29 01:00 UTC) two real hours read as three local ones.
  const std::int64_t before = eng::wall_clock::local_ticks_of(utc(1774742400 - 3600));
  const std::int64_t after = eng::wall_clock::local_ticks_of(utc(1774742400 + 3600));
  EXPECT_EQ(after - before, 3 * 3600 * eng::ticks_per_second);
}

TEST(wall_clock, the_offset_shifts_now_and_survives_until_reset) {
  zone z("UTC");
  eng::wall_clock::set_fixed_utc(utc(1780000000));
  const std::int64_t base = eng::wall_clock::now_local_ticks();
  eng::wall_clock::set_offset_seconds(86400.5);
  EXPECT_EQ(eng::wall_clock::now_local_ticks() - base, 864005LL * eng::ticks_per_second / 10);
  eng::wall_clock::set_offset_seconds(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(eng::wall_clock::offset_seconds(), 0);
  eng::wall_clock::set_fixed_utc(std::nullopt);
  const auto real = sys::now();
  EXPECT_NEAR(double(eng::wall_clock::now_local_ticks() - eng::wall_clock::local_ticks_of(real)), 0,
              2.0 * eng::ticks_per_second);
}

}  // namespace
