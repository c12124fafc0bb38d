// Drawing the game scene: stage 50 played by the autopilot (tutorial off, the hero driving), one
// 720x1280 frame drawn through the GL backend after each 1/60 s game frame (headless: llvmpipe on the
// offscreen context; LP_NUM_THREADS sets its threads). Wall time of the draw alone, median and p99;
// cpu_ms is the processor time of all the process's threads over the draw (the rasteriser's work,
// which a busy machine disturbs less than the wall time).
// The variants switch the picture's features off one at a time, to see what each costs; msaa_4 puts
// four-sample multisampling in place of the edge-smoothing pass. Without the smoothing pass the sky
// goes back to a full-screen triangle of its own (with it, the smoothing pass lays the sky), so no_aa
// costs the smoothing less that triangle; no_soft_shadows compares one texel instead of filtering
// four. BD_RS=abcde (digits 0/1: smoothing pass, soft shadows, shadows, sky and fog, multisampling)
// and SHADOWMAP=N set any other mix.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/png_write.h"
#include "engine/render/renderer.h"
#include "src/autopilot/autopilot.h"
#include "src/game/game.h"
#include "tests/support/stage_session.h"

namespace {

constexpr int k_width = 720, k_height = 1280;
constexpr int stage = 50;

struct session {
  stage_session scene{1};
  session() {
    attempt_settings s;
    s.stage = stage;
    s.max_seconds = 0;  // only the start: the benchmark steps the frames
    s.autopilot = true;
    scene.play(s);
    if (autopilot::instance) autopilot::instance->on = true;
  }
  bool running() const {
    return game::instance && game::instance->st_game() == en_game::game && game::instance->st_play() == en_play::play;
  }
};

double process_cpu_ms() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

int lp_threads() {
  const char* v = std::getenv("LP_NUM_THREADS");
  return v ? std::atoi(v) : -1;
}

// The picture's features, all on (0) or one of them off.
enum variant { all_on, no_aa, msaa_4, no_soft_shadows, no_shadows, no_sky_fog, all_off, half_shadow_map };

void apply(variant v, eng::render_settings& s) {
  s = eng::render_settings{};
  if (const char* m = std::getenv("SHADOWMAP")) s.shadow_map_size = std::atoi(m);
  if (const char* m = std::getenv("BD_RS")) {
    const std::string f = m;
    if (f.size() >= 5) {
      s.post_aa = f[0] == '1';
      s.soft_shadows = f[1] == '1';
      s.shadows = f[2] == '1';
      s.sky_and_fog = f[3] == '1';
      s.msaa_samples = f[4] == '1' ? 4 : 0;
      return;
    }
  }
  switch (v) {
    case all_on:
      break;
    case no_aa:
      s.post_aa = false;
      break;
    case msaa_4:
      s.post_aa = false;
      s.msaa_samples = 4;
      break;
    case no_soft_shadows:
      s.soft_shadows = false;
      break;
    case no_shadows:
      s.shadows = false;
      break;
    case no_sky_fog:
      s.sky_and_fog = false;
      break;
    case half_shadow_map:
      s.shadow_map_size /= 2;
      break;
    case all_off:
      s.post_aa = false;
      s.soft_shadows = false;
      s.sky_and_fog = false;
      break;
  }
}

void BM_stage50_frame_gl(benchmark::State& state) {
  eng::set_log_quiet(true);
  std::unique_ptr<session> s = std::make_unique<session>();
  eng::renderer& r = s->scene.rt().service<eng::renderer>();
  apply(variant(state.range(0)), r.settings());
  for (int i = 0; i < 60; ++i) s->scene.rt().frame(1.0f / 60);  // under way
  if (!r.draw_offscreen(k_width, k_height)) {
    state.SkipWithError("no GL context here");
    return;
  }
  // BD_BENCH_SHOT=FILE saves the first frame timed, to look at.
  if (const char* shot = std::getenv("BD_BENCH_SHOT"))
    eng::write_png(shot, k_width, k_height, r.capture(k_width, k_height));
  std::vector<double> ms, cpu;
  std::uint32_t instances = 0, calls = 0;
  for (auto _ : state) {
    if (!s->running()) {
      state.PauseTiming();
      s.reset();
      s = std::make_unique<session>();
      apply(variant(state.range(0)), s->scene.rt().service<eng::renderer>().settings());
      state.ResumeTiming();
    }
    eng::renderer& rr = s->scene.rt().service<eng::renderer>();
    state.PauseTiming();
    s->scene.rt().frame(1.0f / 60);
    state.ResumeTiming();
    const double c0 = process_cpu_ms();
    const auto t0 = std::chrono::steady_clock::now();
    rr.draw_offscreen(k_width, k_height);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    cpu.push_back(process_cpu_ms() - c0);
    instances = std::max(instances, rr.stats().instances);
    calls = std::max(calls, rr.stats().draw_calls);
  }
  std::sort(ms.begin(), ms.end());
  std::sort(cpu.begin(), cpu.end());
  state.counters["cpu_ms"] = cpu[cpu.size() / 2];
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
  state.counters["max_instances"] = instances;
  state.counters["max_draw_calls"] = calls;
  state.counters["lp_threads"] = lp_threads();
}
BENCHMARK(BM_stage50_frame_gl)
    ->ArgName("variant")
    ->DenseRange(all_on, half_shadow_map)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600);

// What each feature costs, measured in pairs: every game frame is drawn with all on and then with the
// variant, back to back, so that both see the same load; the counters are medians over the frames
// of (variant - all on), wall and processor time.
void BM_stage50_feature_cost(benchmark::State& state) {
  eng::set_log_quiet(true);
  std::unique_ptr<session> s = std::make_unique<session>();
  for (int i = 0; i < 60; ++i) s->scene.rt().frame(1.0f / 60);
  eng::renderer* r = &s->scene.rt().service<eng::renderer>();
  if (!r->draw_offscreen(k_width, k_height)) {
    state.SkipWithError("no GL context here");
    return;
  }
  std::vector<double> wall, cpu;
  auto timed = [&](variant v, double& w, double& c) {
    apply(v, r->settings());
    const double c0 = process_cpu_ms();
    const auto t0 = std::chrono::steady_clock::now();
    r->draw_offscreen(k_width, k_height);
    w = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    c = process_cpu_ms() - c0;
  };
  for (auto _ : state) {
    if (!s->running()) {
      s.reset();
      s = std::make_unique<session>();
      r = &s->scene.rt().service<eng::renderer>();
    }
    s->scene.rt().frame(1.0f / 60);
    double wa = 0, ca = 0, wb = 0, cb = 0;
    // Alternate which goes first, so that neither always meets warm caches.
    if (state.iterations() % 2) {
      timed(all_on, wa, ca);
      timed(variant(state.range(0)), wb, cb);
    } else {
      timed(variant(state.range(0)), wb, cb);
      timed(all_on, wa, ca);
    }
    wall.push_back(wb - wa);
    cpu.push_back(cb - ca);
  }
  std::sort(wall.begin(), wall.end());
  std::sort(cpu.begin(), cpu.end());
  state.counters["d_median_ms"] = wall[wall.size() / 2];
  state.counters["d_cpu_ms"] = cpu[cpu.size() / 2];
  state.counters["lp_threads"] = lp_threads();
}
BENCHMARK(BM_stage50_feature_cost)
    ->ArgName("variant")
    ->DenseRange(no_aa, half_shadow_map)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300);

}  // namespace

BENCHMARK_MAIN();
