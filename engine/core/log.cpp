/*
 * Formats a log line once, passes it to the sink if one is set, then writes it to standard error
 * unless quiet.
 */
#include "engine/core/log.h"

#include <cstdio>

namespace eng {

namespace {
void (*g_sink)(std::string_view) = nullptr;
bool g_quiet = false;
}  // namespace

void set_log_sink(void (*sink)(std::string_view)) { g_sink = sink; }
void set_log_quiet(bool quiet) { g_quiet = quiet; }

void log_line(std::string_view area, std::string_view message) {
  std::string line;
  // Four more for '[', "] " and the newline, which the sink never sees.
  line.reserve(area.size() + message.size() + 4);
  line += '[';
  line += area;
  line += "] ";
  line += message;
  if (g_sink) g_sink(line);
  if (!g_quiet) {
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
  }
}

}  // namespace eng
