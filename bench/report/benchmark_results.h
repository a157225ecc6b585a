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
};

using BenchmarkResults = std::map<std::string, BenchmarkResult>;

// Adds the benchmarks of one JSON output to `results`; returns the error message, or nothing.
std::optional<std::string> ReadBenchmarkOutput(const nlohmann::json& output, BenchmarkResults& results);

}  // namespace kzr::bench

#endif
