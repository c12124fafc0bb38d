// The autopilot's own work per 1/60 s frame (its sight, route and plans), on stage 50 while it drives,
// timed inside the autopilot (frame_ms). Attempts restart with the next seed when they end, so the
// figures cover whole attempts of real play.
// Counters: mean_ms, median_ms, p99_ms, max_ms of the autopilot's work per frame, and frame_mean_ms
// (the whole frame: game, physics and autopilot together).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <numeric>
#include <vector>

#include "bench/bench_figures.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "src/autopilot/autopilot.h"
#include "src/autopilot/replay.h"
#include "src/game/game.h"
#include "tests/support/stage_session.h"

namespace {

constexpr float frame_seconds = 1.0f / 60;

// A fresh game scene with the stage started and the autopilot driving.
struct session {
  stage_session scene;
  explicit session(int stage, std::uint64_t seed) : scene(seed) {
    attempt_settings s;
    s.stage = stage;
    s.max_seconds = 0;  // the start of an attempt only: the benchmark steps the frames
    s.autopilot = true;
    scene.play(s);
    autopilot::attach()->on = true;
  }
  bool running() const {
    return game::instance && game::instance->st_game() == en_game::game && game::instance->st_play() == en_play::play;
  }
};

void autopilot_work(benchmark::State& state) {
  eng::set_log_quiet(true);
  const int stage = int(state.range(0));
  std::vector<double> work, whole;
  std::unique_ptr<session> s;
  std::uint64_t seed = 0;
  for (auto _ : state) {
    if (!s || !s->running()) {
      state.PauseTiming();
      s.reset();
      s = std::make_unique<session>(stage, ++seed);
      state.ResumeTiming();
    }
    const double t0 = bench::cpu_ms();
    s->scene.rt().frame(frame_seconds);
    whole.push_back(bench::cpu_ms() - t0);
    if (autopilot::instance) work.push_back(autopilot::instance->frame_ms);
  }
  if (work.empty()) return;
  state.counters["mean_ms"] = std::accumulate(work.begin(), work.end(), 0.0) / double(work.size());
  bench::report_median_p99(state, work, "ms");
  state.counters["max_ms"] = *std::max_element(work.begin(), work.end());
  state.counters["frame_mean_ms"] = std::accumulate(whole.begin(), whole.end(), 0.0) / double(whole.size());
  state.counters["attempts"] = double(seed);
}

BENCHMARK(autopilot_work)->Arg(50)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(6000);

}  // namespace

BENCHMARK_MAIN();
