// Platform services: the splash played full screen per frame (decoding, colour conversion, the picture
// handed to the renderer, and the frame drawn offscreen), and one committed score report through the
// game-services client into its database file. Each reports its median and 99th percentile per call.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_figures.h"
#include "engine/assets/text_asset.h"
#include "engine/core/runtime.h"
#include "engine/platform/game_services.h"
#include "engine/platform/network.h"
#include "engine/platform/video_player.h"
#include "engine/prefs/pref_store.h"
#include "engine/render/renderer.h"

namespace {

using clock_type = std::chrono::steady_clock;

void use_game_assets() {
  eng::set_asset_root(BD_SOURCE_ASSETS);
  eng::add_asset_search_root(BD_GENERATED_ASSETS);
}

// Arg 1: each frame is also drawn offscreen at 360x640 by the renderer; 0: the player alone (decode,
// convert, upload to the texture store, overlay quads).
void splash_frame(benchmark::State& state) {
  use_game_assets();
  eng::runtime rt;
  auto* p = rt.create("video")->add_component<eng::video_player>();
  p->set_clip("video/splash.mp4");
  p->play();
  const bool draw = state.range(0) == 1;
  if (draw && !eng::renderer::offscreen_available()) {
    state.SkipWithError("no offscreen GL here");
    return;
  }
  eng::overlay_list out;
  std::vector<double> us;
  for (auto _ : state) {
    const auto t0 = clock_type::now();
    rt.frame(1.0f / 60);
    if (draw) {
      eng::the_renderer().draw_offscreen(360, 640);
    } else {
      out.clear();
      p->paint(out, 360, 640);
    }
    us.push_back(std::chrono::duration<double, std::micro>(clock_type::now() - t0).count());
    // The clip plays again from its start: every frame of the run decodes a new picture.
    if (!p->isPlaying()) p->play();
  }
  bench::report_median_p99(state, us, "us");
}
BENCHMARK(splash_frame)->Arg(0)->Arg(1)->Iterations(1200);

// One report from the game to a time board, committed to the scores file before it returns.
void score_report(benchmark::State& state) {
  use_game_assets();
  const auto dir = std::filesystem::temp_directory_path() / ("bd_scores_bench_" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  eng::set_scores_path((dir / "scores.sqlite3").string());
  {
    eng::runtime rt;
    eng::the_network().forced = "local";
    eng::game_services& c = eng::the_game_services();
    c.initialise();
    for (int i = 0; i < 120 && !c.signed_in; ++i) rt.frame(1.0f / 60);
    std::vector<double> us;
    std::int64_t v = 90000;
    for (auto _ : state) {
      const auto t0 = clock_type::now();
      c.report_score(--v, "10");
      us.push_back(std::chrono::duration<double, std::micro>(clock_type::now() - t0).count());
    }
    if (c.reports != std::int64_t(state.iterations())) state.SkipWithError("a report was not stored");
    bench::report_median_p99(state, us, "us");
  }
  eng::set_scores_path(":memory:");
  std::filesystem::remove_all(dir);
}
BENCHMARK(score_report)->Iterations(2000);

}  // namespace

BENCHMARK_MAIN();
