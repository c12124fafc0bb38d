// Preference store cost per call: committed writes and reads, on a store file and in memory.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/prefs/pref_store.h"

namespace {

// A store file in a scratch folder, removed with the object.
struct scratch_store {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("bd_prefs_bench_" + std::to_string(getpid()));
  std::unique_ptr<eng::pref_store> store;
  explicit scratch_store(bool file) {
    std::filesystem::remove_all(dir);
    store = eng::open_pref_store(file ? (dir / "prefs.sqlite3").string() : ":memory:");
  }
  ~scratch_store() {
    store.reset();
    std::filesystem::remove_all(dir);
  }
};

// Arg 1: store file, 0: memory. Each call is one committed transaction.
void set_int(benchmark::State& state) {
  scratch_store s(state.range(0) == 1);
  std::int32_t v = 0;
  for (auto _ : state) s.store->set_int("bestStage", ++v);
}
BENCHMARK(set_int)->Arg(1)->Arg(0);

// A read among 100 keys, the number of keys of a played-through game.
void get_int(benchmark::State& state) {
  scratch_store s(state.range(0) == 1);
  for (int i = 0; i < 100; ++i) s.store->set_int("skin_" + std::to_string(i), i);
  std::int64_t sum = 0;
  for (auto _ : state) sum += s.store->get_int("skin_42", 0);
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(get_int)->Arg(1)->Arg(0);

void set_text(benchmark::State& state) {
  scratch_store s(state.range(0) == 1);
  for (auto _ : state) s.store->set_text("timeScore10", "23.40");
}
BENCHMARK(set_text)->Arg(1)->Arg(0);

void get_text(benchmark::State& state) {
  scratch_store s(state.range(0) == 1);
  s.store->set_text("timeScore10", "23.40");
  for (auto _ : state) benchmark::DoNotOptimize(s.store->get_text("timeScore10", "0"));
}
BENCHMARK(get_text)->Arg(1)->Arg(0);

}  // namespace

BENCHMARK_MAIN();
