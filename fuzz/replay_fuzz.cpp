// Any bytes as a replay file: reading must not crash, and whatever reads as a replay must write out
// and read back to the very same replay, whose text is then the same again (no precision lost).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "src/autopilot/replay.h"

namespace {

void check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "replay_fuzz: invariant broken: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  eng::set_log_quiet(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto first = replay_log::parse(text);
  if (!first) return 0;
  const std::string written = first->to_text();
  const auto again = replay_log::parse(written);
  check(again.has_value(), "a written replay reads back");
  check(again->stage == first->stage && again->seed == first->seed, "stage and seed survive");
  check(again->presses == first->presses, "every press survives exactly");
  check(again->to_text() == written, "writing again gives the same text");
  return 0;
}
