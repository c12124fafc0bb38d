// Table reading speed: a table of the game's size, and lines of 1 MB of commas and quotes.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "src/data/CSVReader.h"
#include "src/data/csv_split.h"

namespace {

// Picks each character from five slots, two of them commas, so about 40% of the 1,048,576
// characters are commas and a fifth each are quotes and backslashes.
std::string megabyte_line() {
  std::string line;
  // The fixed seed gives the same line on every run, which keeps timings comparable.
  std::mt19937 rng(7);
  while (line.size() < (1u << 20)) line += "a,\"\\,"[rng() % 5];
  return line;
}

// 500 rows of 8 columns: integers, decimals, quoted texts with commas.
std::string typical_table() {
  std::string t = "code,type,value,name,size,speed,note,flag\r\n";
  // Row 2, for example, reads code2,f,2.50,"name, 2",6,-1.25,"a \"note\"",1 and so exercises both
  // a comma and escaped quotes inside quoted cells.
  for (int i = 0; i < 500; ++i)
    t += "code" + std::to_string(i) + ",f," + std::to_string(i) + ".50,\"name, " + std::to_string(i) +
         "\"," + std::to_string(i * 3) + ",-1.25,\"a \\\"note\\\"\",1\r\n";
  return t;
}

void split_cells_1mb(benchmark::State& state) {
  const std::string line = megabyte_line();
  // DoNotOptimize keeps the compiler from dropping a result nobody reads.
  for (auto _ : state) benchmark::DoNotOptimize(csv_split_cells(line));
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(line.size()));
}
BENCHMARK(split_cells_1mb)->Unit(benchmark::kMillisecond);

void parse_1mb_header_and_row(benchmark::State& state) {
  const std::string line = megabyte_line();
  // The same line serves as header and as row, so both have equal cell counts and each pass reads
  // 2,097,153 bytes.
  const std::string text = line + "\n" + line;
  for (auto _ : state) benchmark::DoNotOptimize(CSVReader::Parse(text, eng::invariant_number_format()));
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(parse_1mb_header_and_row)->Unit(benchmark::kMillisecond);

void parse_typical_table(benchmark::State& state) {
  const std::string text = typical_table();
  for (auto _ : state) benchmark::DoNotOptimize(CSVReader::Parse(text, eng::invariant_number_format()));
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(parse_typical_table)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
