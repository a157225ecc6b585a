// The results of Google Benchmark runs as their JSON output gives them, by benchmark name.
#ifndef KZR_BENCH_REPORT_BENCHMARK_RESULTS_H
#define KZR_BENCH_REPORT_BENCHMARK_RESULTS_H

#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace kzr::bench {

struct BenchmarkResult {
  double cpuSeconds = 0;                  // per iteration
  double iterations = 0;
  std::string label;
  std::map<std::string, double> counters;  // the user counters, "entries" among them
  std::optional<std::string> error;        // a benchmark that skipped itself
  int repetitions = 1;                     // above 1: the median of that many repetitions
};

using BenchmarkResults = std::map<std::string, BenchmarkResult>;

// Adds the benchmarks of one JSON output to `results`, a repeated benchmark by the median of its
// repetitions (under the name of its runs); returns the error message, or nothing.
std::optional<std::string> ReadBenchmarkOutput(const nlohmann::json& output, BenchmarkResults& results);

}  // namespace kzr::bench

#endif
