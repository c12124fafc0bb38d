// Stage world figures on the shipped course: a rebuild of stage 50 (teardown and build), and the live
// object count over ten minutes of clear drive.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "engine/assets/asset_store.h"
#include "engine/assets/text_asset.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/rigid_body.h"
#include "src/game/game.h"
#include "src/hero/hero.h"
#include "src/world/map.h"

namespace {

namespace fs = std::filesystem;

// The game scene on the shipped assets and those made at build time, seen through one linked folder.
struct course {
  fs::path assets;
  eng::runtime rt;

  course() {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    eng::set_log_quiet(true);
    assets = fs::temp_directory_path() / ("bd_world_bench_" + std::to_string(getpid()));
    fs::remove_all(assets);
    fs::create_directories(assets);
    for (const char* from : {BD_SOURCE_ASSETS, BD_GENERATED_ASSETS}) {
      std::error_code ec;
      for (auto& e : fs::directory_iterator(from, ec))
        if (!fs::exists(assets / e.path().filename())) fs::create_directory_symlink(e.path(), assets / e.path().filename());
    }
    eng::set_asset_root(assets.string());
    eng::clear_template_cache();
    rt.set_scene_builder(eng::build_scene);
    rt.load_scene_now("game");
    for (int i = 0; i < 3; ++i) rt.frame(1.0f / 60);
  }
  ~course() {
    std::error_code ec;
    fs::remove_all(assets, ec);
  }
  void build(int stage) {
    game::instance->_currentStage = stage;
    map::instance->reset();
  }
};

// map.reset for stage 50: the old build marked for deletion, the pooled pieces returned, the new build
// cloned and placed.
void reset_stage_50(benchmark::State& state) {
  course c;
  c.build(50);
  c.rt.frame(1.0f / 60);
  for (auto _ : state) {
    c.build(50);
    state.PauseTiming();
    c.rt.frame(1.0f / 60);
    state.ResumeTiming();
  }
  state.counters["live_objects"] = double(c.rt.live_object_count());
}
BENCHMARK(reset_stage_50)->Unit(benchmark::kMillisecond);

// The same with the frame that follows: the old build deleted, the new pieces started (caps, columns,
// animations) and one physics step with the new colliders.
void reset_stage_50_and_its_frame(benchmark::State& state) {
  course c;
  c.build(50);
  c.rt.frame(1.0f / 60);
  for (auto _ : state) {
    c.build(50);
    c.rt.frame(1.0f / 60);
  }
}
BENCHMARK(reset_stage_50_and_its_frame)->Unit(benchmark::kMillisecond);

// A frame of stage 50 with nothing rebuilt, for comparison with the one above.
void frame_of_stage_50(benchmark::State& state) {
  course c;
  c.build(50);
  c.rt.frame(1.0f / 60);
  for (auto _ : state) c.rt.frame(1.0f / 60);
}
BENCHMARK(frame_of_stage_50)->Unit(benchmark::kMillisecond);

// Ten minutes of clear drive at `speed` units per second (argument), the hero a stand-in moved along
// +z: the live objects at the start of the clear, their peak, and at the end.
void clear_drive_ten_minutes(benchmark::State& state) {
  const float speed = float(state.range(0));
  for (auto _ : state) {
    course c;
    c.build(50);
    c.rt.frame(1.0f / 60);
    // The hero stands in: no driving model, no body; only its position counts.
    eng::object* h = hero::instance->owner();
    hero::instance->set_enabled(false);
    if (auto* body = h->get_component<eng::rigid_body>()) body->set_enabled(false);
    h->set_position({0, map::instance->ty, map::instance->goalZ - 30});
    game::instance->_st_game = en_game::clear;
    const std::size_t at_clear = c.rt.live_object_count();
    std::size_t peak = at_clear;
    const int frames = 10 * 60 * 60;
    for (int f = 0; f < frames; ++f) {
      eng::vec3 p = h->position();
      p.z += speed / 60;
      h->set_position(p);
      c.rt.frame(1.0f / 60);
      peak = std::max(peak, c.rt.live_object_count());
    }
    state.counters["objects_at_clear"] = double(at_clear);
    state.counters["objects_peak"] = double(peak);
    state.counters["objects_end"] = double(c.rt.live_object_count());
    state.counters["decorations_placed"] = double(map::instance->lastDecoN);
    state.counters["hero_z"] = double(h->position().z);
  }
}
BENCHMARK(clear_drive_ten_minutes)->Arg(8)->Arg(480)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
