// What the screens cost a frame while a stage is driven: the headless game on stage 10 (a time-attack
// stage, so the running time shows too), driven by the autopilot, CPU time per 1/60 s frame.
//   stage10_with_screens:    the in-stage screen, stage bar, boost bar and running time are shown.
//   stage10_without_screens: the UI root is switched off: the same game without any screen.
// The difference of the two is what the screens (their layout, hit tests and labels) add to a frame.
// Counters: median_ms and p99_ms of the frames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <vector>

#include "bench/bench_figures.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/prefs/pref_store.h"
#include "src/autopilot/autopilot.h"
#include "src/autopilot/replay.h"
#include "src/game/game.h"
#include "tests/support/stage_session.h"

namespace {

constexpr int stage = 10;
constexpr float frame_seconds = 1.0f / 60;

struct session {
  stage_session scene{1};
  eng::runtime* rt = &scene.rt();

  explicit session(bool screens) {
    eng::prefs().set_int("bestStage", 11);
    attempt_settings s;
    s.stage = stage;
    s.max_seconds = 0;
    s.autopilot = true;
    scene.play(s);
    if (autopilot::instance) autopilot::instance->on = true;
    if (!screens)
      if (eng::object* ui = rt->find("ui")) ui->set_active(false);
  }
  bool running() const {
    return game::instance && game::instance->st_game() == en_game::game && game::instance->st_play() == en_play::play;
  }
};

void run_frames(benchmark::State& state, bool screens) {
  eng::set_log_quiet(true);
  const std::vector<double> frames =
      bench::session_frame_times(state, frame_seconds, [&] { return std::make_unique<session>(screens); });
  if (frames.empty()) return;
  bench::report_median_p99(state, frames, "ms");
}

void stage10_with_screens(benchmark::State& state) { run_frames(state, true); }
void stage10_without_screens(benchmark::State& state) { run_frames(state, false); }

BENCHMARK(stage10_with_screens)->Unit(benchmark::kMillisecond)->Iterations(3000);
BENCHMARK(stage10_without_screens)->Unit(benchmark::kMillisecond)->Iterations(3000);

}  // namespace

BENCHMARK_MAIN();
