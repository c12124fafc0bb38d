// Any bytes as a command line (arguments separated by NUL or a line break): parsing must not crash, a
// refusal must say why, and an accepted line must be one a run can honour.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/options.h"

namespace {

void check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "options_fuzz: invariant broken: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args(1);
  for (std::size_t i = 0; i < size; ++i) {
    const char c = char(data[i]);
    if (c == '\0' || c == '\n')
      args.emplace_back();
    else
      args.back() += c;
  }
  app::app_options o;
  std::string error;
  if (!app::parse_options(args, o, error)) {
    check(!error.empty(), "a refused command line says why");
    return 0;
  }
  check(error.empty(), "an accepted command line has no error");
  check(o.screen_width >= 1 && o.screen_height >= 1, "the screen has a size");
  check(o.stage == 0 || (o.stage >= -1000 && o.stage <= 1000), "the stage is in range");
  check(o.screenshot_at >= 0, "--at is not negative");
  const bool stage_run = o.stage != 0 || !o.replay.empty();
  check(!stage_run || (o.script.empty() && o.screenshot.empty()), "a stage run carries no script or screenshot");
  return 0;
}
