#pragma once
// One plain line per event on standard error: "[area] message".
#include <sstream>
#include <string>
#include <string_view>

namespace eng {

// Writes one line; safe to call from anywhere on the main thread.
void log_line(std::string_view area, std::string_view message);
// When set, log lines also go to this sink (tests capture them); nullptr restores plain output.
void set_log_sink(void (*sink)(std::string_view line));
// Silences standard error output of log lines (the sink still receives them).
void set_log_quiet(bool quiet);

// log("map", "missing template ", path): the pieces are streamed together.
template <class... Parts>
void log(std::string_view area, const Parts&... parts) {
  std::ostringstream s;
  (s << ... << parts);
  log_line(area, s.str());
}

}  // namespace eng
