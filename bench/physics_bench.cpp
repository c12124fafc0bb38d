// The physics world at stage size: 800 static boxes (600 floor cells and 200 wall blocks), 20 balls and
// one driven vehicle; the cost of one fixed step and of the vehicle's three ground rays.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/raycast.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"

namespace {

using eng::vec3;

constexpr int ground_layer = 8;

// Drives in circles the way the hero steers: a push along its heading, a speed cap, and a turn of its
// object by a few degrees every step.
struct circle_driver : eng::component {
  void on_physics_step() override {
    auto* rb = owner()->get_component<eng::rigid_body>();
    owner()->rotate_local({0, 4, 0});
    rb->add_force(rb->forward() * 40.0f);
    if (glm::length(rb->velocity()) > 8) rb->set_velocity(glm::normalize(rb->velocity()) * 8.0f);
  }
};

struct stage {
  eng::runtime rt;
  eng::object* vehicle = nullptr;

  stage() {
    // 8 x 75 floor cells along +z.
    for (int z = 0; z < 75; ++z) {
      for (int x = 0; x < 8; ++x) {
        eng::object* cell = rt.create("cell");
        cell->set_layer(ground_layer);
        cell->set_local_position({float(x) - 3.5f, -0.5f, float(z)});
        cell->add_component<eng::box_collider>();
      }
    }
    // 200 wall blocks along the two edges.
    for (int i = 0; i < 200; ++i) {
      eng::object* block = rt.create("block");
      block->set_local_position({i % 2 ? 4.5f : -4.5f, 0.5f, float(i / 2) * 0.75f});
      block->add_component<eng::box_collider>()->set_size({1, 1, 0.75f});
    }
    for (int i = 0; i < 20; ++i) {
      eng::object* ball = rt.create("ball");
      ball->set_local_position({float(i % 5) * 1.5f - 3, 0.5f, 20 + float(i / 5) * 3});
      ball->add_component<eng::sphere_collider>()->set_radius(0.4f);
      ball->add_component<eng::rigid_body>()->set_velocity({float(i % 3) - 1, 0, 1});
    }
    vehicle = rt.create("vehicle");
    vehicle->set_local_position({0, 0.25f, 8});
    vehicle->add_component<eng::box_collider>()->set_size({0.8f, 0.5f, 1.4f});
    vehicle->add_component<eng::rigid_body>()->set_max_angular_velocity(15);
    vehicle->add_component<circle_driver>();
    rt.frame(rt.time().fixed_delta);  // everything enters the world
  }

  void step() { rt.frame(rt.time().fixed_delta); }

  int ground_rays() {
    const vec3 p = vehicle->position();
    const vec3 down = -vehicle->up();
    const eng::layer_mask mask = eng::layer_bit(ground_layer);
    int hits = 0;
    hits += eng::physics::raycast(vehicle->transform_point({-0.3f, -0.2f, 0.5f}), down, 0.5f, mask).has_value();
    hits += eng::physics::raycast(vehicle->transform_point({0.3f, -0.2f, 0.5f}), down, 0.5f, mask).has_value();
    hits += eng::physics::raycast(p, {0, -1, 0}, 0.5f, mask).has_value();
    return hits;
  }
};

void BM_stage_step(benchmark::State& state) {
  auto s = std::make_unique<stage>();
  float travelled = 0;
  for (auto _ : state) {
    const vec3 before = s->vehicle->position();
    s->step();
    travelled += glm::distance(before, s->vehicle->position());
  }
  state.counters["vehicle_travel"] = travelled;
}
BENCHMARK(BM_stage_step)->Iterations(1000)->Unit(benchmark::kMillisecond);

// The three rays with nothing moved since the last query.
void BM_ground_rays(benchmark::State& state) {
  auto s = std::make_unique<stage>();
  for (int i = 0; i < 20; ++i) s->step();
  int hits = 0;
  for (auto _ : state) hits += s->ground_rays();
  benchmark::DoNotOptimize(hits);
  state.counters["hits_per_call"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_ground_rays)->Unit(benchmark::kMicrosecond);

// The three rays right after the vehicle turned, as in the hero's physics step: the first ray pays
// for finding what moved since the last step.
void BM_ground_rays_after_move(benchmark::State& state) {
  auto s = std::make_unique<stage>();
  for (int i = 0; i < 20; ++i) s->step();
  int hits = 0;
  for (auto _ : state) {
    s->vehicle->rotate_local({0, 0.001f, 0});
    hits += s->ground_rays();
  }
  benchmark::DoNotOptimize(hits);
  state.counters["hits_per_call"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_ground_rays_after_move)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
