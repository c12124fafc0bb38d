// A long session in one process: attempt after attempt in one game scene, cycling stages 1-50 with
// the autopilot driving, back to the main menu after each as the clear and game-over screens go.
// Memory (resident set) and the live scene objects are printed at the start, after the first attempt,
// every 100 attempts and at the end; after the first attempt they must stay flat. Wall time per attempt is reported as
// median and p99.
//   BD_SOAK_ATTEMPTS=N bench_soak_bench   (default 1000 attempts; about a second each)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/bench_figures.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/prefs/pref_store.h"
#include "src/autopilot/replay.h"
#include "src/game/game.h"
#include "tests/support/stage_session.h"

namespace {

void soak(benchmark::State& state) {
  const char* env = std::getenv("BD_SOAK_ATTEMPTS");
  const int attempts = env ? std::max(1, std::atoi(env)) : 1000;
  for (auto _ : state) {
    stage_session scene(1);
    eng::runtime& rt = scene.rt();
    // A player who has answered the rate prompt: it would otherwise cover the menu after stage 10 and
    // wait for a tap that this loop does not give.
    eng::prefs().set_int("wasRate", 1);
    std::vector<double> seconds;
    int clears = 0, timeouts = 0;
    double rss_start = 0, rss_end = 0;
    std::size_t live_start = 0, live_end = 0;
    auto report = [&](int done) {
      const double rss = bench::rss_mib();
      const std::size_t live = rt.live_object_count();
      std::printf("soak: after %4d attempts  rss %.1f MiB  live objects %zu\n", done, rss, live);
      std::fflush(stdout);
      if (done == 0) rss_start = rss, live_start = live;
      rss_end = rss, live_end = live;
    };
    report(0);
    for (int a = 0; a < attempts; ++a) {
      attempt_settings s;
      s.stage = 1 + a % 50;
      s.autopilot = true;
      const auto t0 = std::chrono::steady_clock::now();
      const attempt_result r = scene.play(s);
      seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
      if (r.outcome == "clear") ++clears;
      if (r.outcome == "timeout") ++timeouts;
      if (std::getenv("BD_SOAK_VERBOSE"))
        std::printf("soak: attempt %d stage %d %s %.1f s\n", a + 1, s.stage, r.outcome.c_str(), r.seconds);
      // Back to the main menu, as the controls of the clear and game-over screens go.
      if (game::instance) game::instance->setStateMain();
      for (int f = 0; f < 5; ++f) rt.frame(1.0f / 60);
      // The first attempt builds the first course: its count is the one to hold the later ones to.
      if (a == 0 || (a + 1) % 100 == 0 || a + 1 == attempts) report(a + 1);
    }
    state.counters["attempts"] = attempts;
    state.counters["clears"] = clears;
    state.counters["timeouts"] = timeouts;
    state.counters["rss_start_mib"] = rss_start;
    state.counters["rss_end_mib"] = rss_end;
    state.counters["live_start"] = double(live_start);
    state.counters["live_end"] = double(live_end);
    bench::report_median_p99(state, seconds, "s", "attempt_");
  }
}

}  // namespace

BENCHMARK(soak)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_MAIN();
