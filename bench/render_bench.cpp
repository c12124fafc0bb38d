// Rendering figures: a stage-sized course of about 1,000 boxes at 720x1280 through the GL backend
// (headless: llvmpipe on the offscreen context; LP_NUM_THREADS sets its threads), and the CPU side of
// building the same frame without drawing it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/png_write.h"
#include "engine/render/render_world.h"
#include "engine/render/renderer.h"
#include "engine/render/world_bend.h"

namespace {

constexpr int k_width = 720, k_height = 1280;

// A course of about 1,000 boxes: 3 x 100 floor cells with their caps, rows of blocks, walls and columns
// on both sides, a hero with a particle tail, a camera behind it and a sun; the world bent as in a
// stage with the bend on.
struct course {
  eng::runtime rt;
  std::vector<std::unique_ptr<eng::object>> mats;
  eng::template_ref mat(eng::color c) {
    auto o = std::make_unique<eng::object>("mat");
    o->add_component<eng::material>()->albedo = c;
    mats.push_back(std::move(o));
    return {"bench/mat", mats.back().get()};
  }
  eng::object* box(eng::vec3 p, eng::vec3 s, const eng::template_ref& m, bool shadow = true) {
    eng::object* o = rt.create("box");
    o->set_local_position(p);
    o->set_local_scale(s);
    auto* r = o->add_component<eng::mesh_renderer>();
    r->material = m;
    r->cast_shadow = shadow;
    ++boxes;
    return o;
  }
  int boxes = 0;
  course() {
    eng::set_log_quiet(true);
    const eng::template_ref floor = mat({0.55f, 0.6f, 0.75f, 1}), cap = mat({0.85f, 0.88f, 0.95f, 1});
    const eng::template_ref block = mat({0.95f, 0.55f, 0.2f, 1}), red = mat({0.9f, 0.2f, 0.2f, 1});
    const eng::template_ref wall = mat({0.4f, 0.45f, 0.6f, 1});
    for (int row = 0; row < 100; ++row) {
      const float z = float(row) * 2;
      for (int col = 0; col < 3; ++col) {
        const float x = -4 + float(col) * 4;
        box({x, -0.5f, z}, {4, 1, 2}, floor, false);
        box({x, 0.05f, z}, {4, 0.1f, 2}, cap, false);
      }
      if (row % 2 == 0) {
        box({-6.5f, 0.5f, z}, {1, 1, 2}, wall);
        box({6.5f, 0.5f, z}, {1, 1, 2}, wall);
      }
      if (row % 2 == 1)
        for (int b = 0; b < 5; ++b)
          box({-4.5f + float(b) * 2 + float(row % 3) * 0.5f, 0.6f, z}, {1, 1, 1}, b % 4 ? block : red);
      if (row % 5 == 0) {
        box({-9, 2, z}, {1, 4, 1}, wall);
        box({9, 2, z}, {1, 4, 1}, wall);
      }
    }
    eng::object* hero = rt.create("hero");
    hero->set_local_position({0, 0.6f, 4});
    hero->add_component<eng::mesh_renderer>()->mesh = eng::mesh_kind::capsule;
    auto* tail = hero->add_child("tail")->add_component<eng::particle_system>();
    tail->rate = 60;
    tail->start_lifetime = 0.3f;
    tail->additive = true;
    eng::object* cam = rt.create("camera");
    cam->set_local_position({0, 9, -8});
    cam->set_local_euler({32, 0, 0});
    auto* c = cam->add_component<eng::camera>();
    c->background = {0.98f, 0.72f, 0.45f, 1};
    c->far_plane = 300;
    eng::object* sun = rt.create("sun");
    sun->set_local_euler({50, 30, 0});
    sun->add_component<eng::light>()->intensity = 0.7f;
    auto* amb = rt.create("ambient")->add_component<eng::light>();
    amb->kind = eng::light_kind::ambient;
    amb->color = {0.45f, 0.45f, 0.5f, 1};
    eng::world_bend& bend = eng::world_bend::get();
    bend.bend_z = 2;
    bend.bend_x = 1;
    bend.pivot = {0, 0, 4};
    for (int i = 0; i < 30; ++i) rt.frame(1.0f / 60);  // particles in flight
  }
};

int lp_threads() {
  const char* v = std::getenv("LP_NUM_THREADS");
  return v ? std::atoi(v) : -1;
}

void BM_course_frame_gl(benchmark::State& state) {
  course c;
  eng::renderer& r = c.rt.service<eng::renderer>();
  // Argument 0: the same frame with shadows off, to see what they cost.
  for (eng::camera* cam : eng::render_world::get().cameras()) cam->shadows = state.range(0) != 0;
  if (const char* m = std::getenv("SHADOWMAP")) r.settings().shadow_map_size = std::atoi(m);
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
    r.draw_offscreen(k_width, k_height);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["p90_ms"] = ms[ms.size() * 9 / 10];
  state.counters["draw_calls"] = r.stats().draw_calls;
  state.counters["boxes"] = c.boxes;
  state.counters["drawn"] = r.stats().drawn;
  state.counters["culled"] = r.stats().culled;
  state.counters["lp_threads"] = lp_threads();
}
BENCHMARK(BM_course_frame_gl)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_course_frame_build_only(benchmark::State& state) {
  course c;
  eng::renderer& r = c.rt.service<eng::renderer>();
  eng::null_backend none;
  for (auto _ : state) r.draw_with(none, k_width, k_height);
  state.counters["draw_calls"] = r.stats().draw_calls;
  state.counters["instances"] = r.stats().instances;
}
BENCHMARK(BM_course_frame_build_only)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
