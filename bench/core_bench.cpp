// Engine core figures: cloning and destroying a template, frame hooks, waiting routines.
#include <benchmark/benchmark.h>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace {

class trivial : public eng::component {
 public:
  int n = 0;
  float speed = 1;
  eng::ref<eng::object> link;
  void on_frame() override { ++n; }
  void visit(eng::field_visitor& v) override {
    v("speed", speed);
    v("link", link);
  }
  eng::routine wait_forever() {
    for (;;) co_await eng::next_frame();
  }
};
BD_REGISTER_COMPONENT(trivial);

// A 300-object tree: 20 groups of 14 pieces plus the root, each piece with a component.
std::unique_ptr<eng::object> make_tree() {
  auto root = std::make_unique<eng::object>("segment");
  for (int g = 0; g < 20; ++g) {
    eng::object* group = root->add_child("group");
    group->add_component<trivial>();
    for (int k = 0; k < 14; ++k) {
      eng::object* piece = group->add_child("piece");
      piece->set_local_position({float(k), 0, float(g)});
      piece->add_component<trivial>()->link.reset(group);
    }
  }
  for (int k = 0; k < 19; ++k) root->add_child("marker");
  return root;
}

void clone_and_destroy_300(benchmark::State& state) {
  eng::runtime rt;
  auto proto = make_tree();
  for (auto _ : state) {
    eng::object* o = rt.instantiate(*proto);
    rt.destroy(o);
    rt.frame(1.0f / 60);
  }
  state.counters["objects"] = 300;
}
BENCHMARK(clone_and_destroy_300)->Unit(benchmark::kMicrosecond);

void frame_of_5000_components(benchmark::State& state) {
  eng::runtime rt;
  for (int i = 0; i < 50; ++i) {
    eng::object* o = rt.create("o");
    for (int k = 0; k < 100; ++k) o->add_component<trivial>();
  }
  rt.frame(1.0f / 60);
  for (auto _ : state) rt.frame(1.0f / 60);
}
BENCHMARK(frame_of_5000_components)->Unit(benchmark::kMicrosecond);

void resume_10000_routines(benchmark::State& state) {
  eng::runtime rt;
  for (int i = 0; i < 100; ++i) {
    eng::object* o = rt.create("o");
    for (int k = 0; k < 100; ++k) {
      auto* t = o->add_component<trivial>();
      t->set_enabled(true);
      t->start_routine(t->wait_forever());
    }
  }
  // Frame hooks of the owners are part of each frame too; subtract the frame figure above.
  for (auto _ : state) rt.frame(1.0f / 60);
}
BENCHMARK(resume_10000_routines)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
