// Reading Google Benchmark's JSON output: every field of a run that is a number and not one of
// the library's own is a user counter.
#include "report/benchmark_results.h"

#include <set>

namespace kzr::bench {
namespace {

// Turns the runs in parsed JSON into BenchmarkResult entries keyed by name. ReadBenchmarkOutput
// checks the document's shape, then takes the runs in order and has ResultOf convert those it
// keeps: single runs and medians are stored, other aggregates are passed over. The names listed
// here decide which numbers ResultOf leaves out of the counters.
const std::set<std::string> kOwnFields = {"family_index", "per_family_instance_index", "repetitions",
                                          "repetition_index", "threads", "iterations", "real_time", "cpu_time"};

double SecondsPerUnit(const std::string& unit) {
  if (unit == "ns") return 1e-9;
  if (unit == "us") return 1e-6;
  if (unit == "ms") return 1e-3;
  return 1.0;
}

BenchmarkResult ResultOf(const nlohmann::json& run) {
  BenchmarkResult result;
  // A run without a unit counts as ns; 2500 with "us" becomes 0.0025 seconds.
  result.cpuSeconds = run.value("cpu_time", 0.0) * SecondsPerUnit(run.value("time_unit", "ns"));
  result.iterations = run.value("iterations", 0.0);
  result.label = run.value("label", "");
  if (run.value("error_occurred", false)) result.error = run.value("error_message", "skipped");
  for (const auto& [field, value] : run.items()) {
    if (value.is_number() && !kOwnFields.count(field)) result.counters[field] = value.get<double>();
  }
  return result;
}

}  // namespace

std::optional<std::string> ReadBenchmarkOutput(const nlohmann::json& output, BenchmarkResults& results) {
  if (!output.is_object() || !output.contains("benchmarks") || !output["benchmarks"].is_array()) {
    return "not Google Benchmark output";
  }
  for (const nlohmann::json& run : output["benchmarks"]) {
    if (!run.contains("name")) continue;
    if (run.value("run_type", "iteration") == "iteration") {
      const std::string name = run["name"].get<std::string>();
      // operator[] creates an absent entry with repetitions 1, so a new name is filled here and a
      // later single run replaces an earlier one, while a median of several repetitions stays.
      if (results[name].repetitions == 1) results[name] = ResultOf(run);
    } else if (run.value("aggregate_name", "") == "median" && run.contains("run_name")) {
      BenchmarkResult median = ResultOf(run);
      median.repetitions = run.value("repetitions", 1);
      results[run["run_name"].get<std::string>()] = median;
    }
  }
  return std::nullopt;
}

}  // namespace kzr::bench
