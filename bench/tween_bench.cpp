// Tween figures: one frame with 2,000 endless tweens running, and stopping the tweens of one object
// among them.
#include <benchmark/benchmark.h>

#include "engine/core/runtime.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_manager.h"

namespace {

// 2,000 bobbing pieces in 40 segments of 50, as a long course would hold them; `mixed` spreads the
// tweens over position, Euler and scale and over all the curves.
void make_course(eng::runtime& rt, bool mixed) {
  for (int g = 0; g < 40; ++g) {
    eng::object* seg = rt.create("seg");
    seg->set_local_position({0, 0, 48.0f * g});
    for (int k = 0; k < 50; ++k) {
      eng::object* piece = seg->add_child("block");
      piece->set_local_position({float(k % 10), 0.5f * (k % 2), float(k / 10)});
      const int i = g * 50 + k;
      if (!mixed) {
        eng::tween_local_y(piece, -0.35f, 1.3f, eng::ease::in_cubic, eng::loop_type::ping_pong, eng::loop_forever);
        continue;
      }
      const auto e = static_cast<eng::ease>(i % 31);
      switch (i % 3) {
        case 0:
          eng::tween_local_position(piece, {1, 2, 3}, 1.5f, e, eng::loop_type::ping_pong, eng::loop_forever);
          break;
        case 1:
          eng::tween_local_euler(piece, {0, 90, 0}, 1.5f, e, eng::loop_type::restart, eng::loop_forever);
          break;
        default:
          eng::tween_local_scale(piece, {2, 2, 2}, 1.5f, e, eng::loop_type::ping_pong, eng::loop_forever);
          break;
      }
    }
  }
  rt.frame(1.0f / 60);  // the tweens begun outside a frame run from the first one
}

void BM_frame_with_2000_tweens(benchmark::State& st) {
  eng::runtime rt;
  make_course(rt, st.range(0) != 0);
  auto& m = rt.service<eng::tween_manager>();
  for (auto _ : st) m.late_frame();
  st.counters["tweens"] = double(m.active_count());
  st.SetLabel(st.range(0) ? "mixed" : "bobbing y");
}
BENCHMARK(BM_frame_with_2000_tweens)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_whole_frame_with_2000_tweens(benchmark::State& st) {
  eng::runtime rt;
  make_course(rt, false);
  for (auto _ : st) rt.frame(1.0f / 60);
}
BENCHMARK(BM_whole_frame_with_2000_tweens)->Unit(benchmark::kMicrosecond);

void BM_stop_tweens_of_one_object_among_2000(benchmark::State& st) {
  eng::runtime rt;
  make_course(rt, false);
  eng::object* cam = rt.create("cam");
  for (auto _ : st) {
    eng::tween_local_z(cam, -25, 7, eng::ease::in_out_cubic, eng::loop_type::ping_pong, eng::loop_forever);
    benchmark::DoNotOptimize(eng::stop_tweens(cam));
  }
}
BENCHMARK(BM_stop_tweens_of_one_object_among_2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
