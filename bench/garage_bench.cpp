// The garage: opening it (every item refreshed from the store) and one frame of it drawn with every
// model turning, at 720x1280 through the GL backend (headless: llvmpipe on the offscreen context;
// LP_NUM_THREADS sets its threads). The game scene is the shipped one with every skin owned, so that
// every card shows its model. Figures: median_ms and p99_ms counters.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "bench/bench_figures.h"
#include "engine/core/object.h"
#include "engine/prefs/pref_store.h"
#include "engine/render/png_write.h"
#include "engine/render/renderer.h"
#include "src/skins/skin_manager.h"
#include "src/skins/ui_cars.h"
#include "src/ui/ui_manager.h"
#include "tests/support/stage_session.h"

namespace {

constexpr int k_width = 720, k_height = 1280;
constexpr float k_frame = 1.0f / 60;

// The game scene on its main menu with the garage open once (built) and every skin owned.
struct garage_session {
  stage_session scene{1};
  eng::runtime& rt = scene.rt();
  garage_session() {
    // A player who has done the first stage's tutorial: the scene again with its mark stored.
    eng::prefs().set_int("tut0clear", 1);
    rt.load_scene_now("game");
    for (int i = 0; i < 3; ++i) rt.frame(k_frame);
    if (skin_manager::instance) skin_manager::instance->all();
    if (ui_manager::instance) ui_manager::instance->open("main/cars");
    for (int i = 0; i < 3; ++i) rt.frame(k_frame);
  }
  eng::object* panel() const { return ui_cars::instance ? ui_cars::instance->owner() : nullptr; }
};

double ms_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

int lp_threads() {
  const char* v = std::getenv("LP_NUM_THREADS");
  return v ? std::atoi(v) : -1;
}

// Opening the garage: the panel comes alive again and refreshes every item from the store.
void BM_garage_open(benchmark::State& state) {
  garage_session g;
  eng::object* panel = g.panel();
  if (!panel) {
    state.SkipWithError("no garage in the game scene");
    return;
  }
  std::vector<double> ms;
  for (auto _ : state) {
    state.PauseTiming();
    panel->set_active(false);
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    panel->set_active(true);
    ms.push_back(ms_since(t0));
  }
  bench::report_median_p99(state, ms, "ms");
  state.counters["items"] = double(ui_cars::instance->ar_skinList.size());
}
BENCHMARK(BM_garage_open)->Unit(benchmark::kMicrosecond);

// Draws frames of the session and reports their times.
void frames_gl(benchmark::State& state, garage_session& g) {
  eng::renderer& r = g.rt.service<eng::renderer>();
  if (!r.draw_offscreen(k_width, k_height)) {
    state.SkipWithError("no GL context here");
    return;
  }
  // BD_BENCH_SHOT=FILE saves the frame being timed, to look at.
  if (const char* shot = std::getenv("BD_BENCH_SHOT"))
    eng::write_png(shot, k_width, k_height, r.capture(k_width, k_height));
  std::vector<double> ms;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    g.rt.frame(k_frame);
    r.draw_offscreen(k_width, k_height);
    ms.push_back(ms_since(t0));
  }
  bench::report_median_p99(state, ms, "ms");
  state.counters["draw_calls"] = r.stats().draw_calls;
  state.counters["lp_threads"] = lp_threads();
}

// One frame of the open garage: the frame's logic (models turning, countdown, scroll follow) and its
// drawing, 3D course behind, the panel, and the models over it.
void BM_garage_frame_gl(benchmark::State& state) {
  garage_session g;
  frames_gl(state, g);
  state.counters["models"] = double(ui_cars::instance ? ui_cars::instance->ar_skinList.size() : 0);
}
BENCHMARK(BM_garage_frame_gl)->Unit(benchmark::kMillisecond)->MinTime(3);

// The same main menu with the garage closed again: what the garage adds to a frame.
void BM_main_menu_frame_gl(benchmark::State& state) {
  garage_session g;
  if (eng::object* panel = g.panel()) panel->set_active(false);
  frames_gl(state, g);
}
BENCHMARK(BM_main_menu_frame_gl)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace

BENCHMARK_MAIN();
