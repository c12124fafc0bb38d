// Cost of the audio system per frame on the silent backend: a burst of one-shots, and the volume
// sync of many looping sources whose volume changes every frame (the hero's steering sound).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/assets/text_asset.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace {

struct audio_scene {
  audio_scene() {
    eng::add_asset_search_root(BD_GENERATED_ASSETS);
    eng::set_default_audio_backend(eng::audio_backend_kind::null);
    rt.service<eng::audio_system>();
  }
  eng::audio_source& add(const std::string& clip, bool loop) {
    auto* s = rt.create("speaker")->add_component<eng::audio_source>();
    s->clip = clip;
    s->loop = loop;
    return *s;
  }
  eng::runtime rt;
};

// Five one-shots of one source and one frame, the way quick bumps arrive.
void bm_one_shot_burst(benchmark::State& state) {
  audio_scene a;
  auto& hit = a.add("sounds/hit1.wav", false);
  for (auto _ : state) {
    for (int i = 0; i < 5; ++i) hit.play_one_shot();
    a.rt.frame(1.0f / 60);
  }
}
BENCHMARK(bm_one_shot_burst);

// One frame with N looping sources, each changing its volume.
void bm_frame_with_loops(benchmark::State& state) {
  audio_scene a;
  std::vector<eng::audio_source*> loops;
  for (int i = 0; i < state.range(0); ++i) {
    loops.push_back(&a.add("sounds/turn.wav", true));
    loops.back()->play();
  }
  float v = 0;
  for (auto _ : state) {
    v = v > 0.9f ? 0 : v + 0.01f;
    for (auto* s : loops) s->volume = v;
    a.rt.frame(1.0f / 60);
  }
}
BENCHMARK(bm_frame_with_loops)->Arg(1)->Arg(16)->Arg(64);

}  // namespace

BENCHMARK_MAIN();
