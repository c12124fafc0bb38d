#pragma once
// Figures the benchmarks report: percentiles of a sample as counters, the process's processor time
// for timing work that shares the process with drawing threads, and its resident memory.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace bench {

// The pc-th percentile (0..100) of a sample, the value of rank n * pc / 100; 0 for an empty sample.
inline double percentile(std::vector<double> v, int pc) {
  if (v.empty()) return 0;
  const std::size_t i = std::min(v.size() - 1, v.size() * std::size_t(pc) / 100);
  std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(i), v.end());
  return v[i];
}

// Sets the counters PREFIXmedian_UNIT and PREFIXp99_UNIT ("median_ms", "p99_ms") of a sample.
inline void report_median_p99(benchmark::State& state, const std::vector<double>& v, const std::string& unit,
                              const std::string& prefix = "") {
  if (v.empty()) return;
  state.counters[prefix + "median_" + unit] = percentile(v, 50);
  state.counters[prefix + "p99_" + unit] = percentile(v, 99);
}

// Processor time the whole process has used, milliseconds.
inline double cpu_ms() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

// Resident set of this process, MiB.
inline double rss_mib() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Processor time of every frame the benchmark steps, ms. make() opens a session (a pointer to
// something with `rt`, the runtime, and `running()`); a new one is opened, untimed, whenever the
// last stops running.
template <class Make>
std::vector<double> session_frame_times(benchmark::State& state, float frame_seconds, Make make) {
  std::vector<double> frames;
  decltype(make()) s;
  for (auto _ : state) {
    if (!s || !s->running()) {
      state.PauseTiming();
      s.reset();
      s = make();
      state.ResumeTiming();
    }
    const double t0 = cpu_ms();
    s->rt->frame(frame_seconds);
    frames.push_back(cpu_ms() - t0);
  }
  return frames;
}

}  // namespace bench
