// The headless game playing stage 50: CPU time per 1/60 s frame of logic and physics together.
//   stage50_autopilot: the autopilot drives (its sight and plans are counted in the frame).
//   stage50_replayed:  the same presses played back from a recording: the game alone.
//   clear_drive_30min: thirty minutes of the endless drive after a clear, with the memory it holds
//                      (rss_*_mib, live objects) and the farthest any position got from the origin.
// Frame times are reported as the counters median_ms, mean_ms and p99_ms (CPU time of the process).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <memory>
#include <optional>
#include <vector>

#include "bench/bench_figures.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "src/autopilot/autopilot.h"
#include "src/autopilot/replay.h"
#include "src/game/game.h"
#include "src/hero/hero.h"
#include "src/world/map.h"
#include "tests/support/clear_drive.h"
#include "tests/support/stage_session.h"

namespace {

constexpr int stage = 50;
constexpr std::uint64_t seed = 1;
constexpr float frame_seconds = 1.0f / 60;

// A fresh game scene with the stage chosen and started, driving as `presses` says or by autopilot.
struct session {
  stage_session scene{seed};
  eng::runtime* rt = &scene.rt();

  explicit session(const std::optional<replay_log>& presses) {
    // The start of an attempt as play_attempt does it, without its loop: the benchmark steps frames.
    attempt_settings s;
    s.stage = stage;
    s.max_seconds = 0;
    s.autopilot = !presses;
    s.replay_from = presses;
    scene.play(s);
    if (autopilot::instance) autopilot::instance->on = !presses;
    if (presses && replay::instance) replay::instance->play(*presses);
  }
  bool running() const {
    return game::instance && game::instance->st_game() == en_game::game && game::instance->st_play() == en_play::play;
  }
};

// The presses the autopilot makes on stage 50, recorded once.
const replay_log& recorded() {
  static const replay_log log = [] {
    eng::set_log_quiet(true);
    session s(std::nullopt);
    replay* rec = replay::attach();
    rec->log = replay_log{stage, seed, {}};
    rec->recording = true;
    for (int i = 0; i < 60 * 120 && s.running(); ++i) s.rt->frame(frame_seconds);
    return rec->log;
  }();
  return log;
}

void run_frames(benchmark::State& state, const std::optional<replay_log>& presses) {
  const std::vector<double> frames =
      bench::session_frame_times(state, frame_seconds, [&] { return std::make_unique<session>(presses); });
  if (!frames.empty()) {
    double sum = 0;
    for (double f : frames) sum += f;
    bench::report_median_p99(state, frames, "ms");
    state.counters["mean_ms"] = sum / double(frames.size());
  }
}

// Stage 1 cleared, then the clear drive for thirty minutes of game time (at 480 units a second).
void clear_drive_30min(benchmark::State& state) {
  constexpr int minutes = 30;
  for (auto _ : state) {
    state.PauseTiming();
    stage_session scene{seed};
    eng::runtime& rt = scene.rt();
    start_clear_drive(rt);
    const map* m = map::instance;
    std::vector<double> frames;
    frames.reserve(std::size_t(minutes) * 3600);
    float farthest = 0;
    double rss_start = 0;
    std::size_t live_start = 0;
    state.ResumeTiming();
    for (int i = 0; i < minutes * 3600; ++i) {
      const double t0 = bench::cpu_ms();
      rt.frame(frame_seconds);
      frames.push_back(bench::cpu_ms() - t0);
      if (i % 600 == 0) {  // every 10 s: where things are, and (after the first minute) the memory
        state.PauseTiming();
        farthest = std::max({farthest, farthest_below(rt.scene_root())});
        if (i == 3600) rss_start = bench::rss_mib(), live_start = rt.live_object_count();
        state.ResumeTiming();
      }
    }
    state.PauseTiming();
    farthest = std::max(farthest, farthest_below(rt.scene_root()));
    state.counters["driven_units"] = double(hero::instance->owner()->position().z) + m->originZ;
    state.counters["farthest_units"] = farthest;
    state.counters["rss_1min_mib"] = rss_start;
    state.counters["rss_30min_mib"] = bench::rss_mib();
    state.counters["live_objects_1min"] = double(live_start);
    state.counters["live_objects_30min"] = double(rt.live_object_count());
    bench::report_median_p99(state, frames, "ms");
    state.ResumeTiming();
  }
}

void stage50_autopilot(benchmark::State& state) { run_frames(state, std::nullopt); }
void stage50_replayed(benchmark::State& state) { run_frames(state, recorded()); }

BENCHMARK(stage50_autopilot)->Unit(benchmark::kMillisecond)->Iterations(5000);
BENCHMARK(stage50_replayed)->Unit(benchmark::kMillisecond)->Iterations(20000);
BENCHMARK(clear_drive_30min)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
