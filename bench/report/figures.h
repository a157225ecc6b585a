// The figures that `make bench` reports, each worked out from benchmark results or from
// callgrind's instruction counts, with its target and the inputs it came from.
#ifndef KZR_BENCH_REPORT_FIGURES_H
#define KZR_BENCH_REPORT_FIGURES_H

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "report/benchmark_results.h"

namespace kzr::bench {

struct Figure {
  std::string name;
  std::string what;
  double target = 0;             // the value must be at most this
  std::optional<double> value;   // nothing when an input is missing
  std::string missing;           // then: which, and why
  nlohmann::json inputs;
};

// Instructions by object file of a round counted by callgrind (the walk, the XML route), if it ran.
using InstructionCounts = std::optional<std::map<std::string, uint64_t>>;

std::vector<Figure> ComputeFigures(const BenchmarkResults& results, const InstructionCounts& instructions,
                                   const InstructionCounts& xmlInstructions);

// The plug-in's object in callgrind's counts: the host loads a private copy named so.
bool IsPluginObject(const std::string& objectPath);

}  // namespace kzr::bench

#endif
