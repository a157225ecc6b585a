// bench_report: the last step of `make bench`. Reads the JSON output of the benchmark runs and,
// if given, callgrind's output of the counted walk; writes every figure with its inputs (and the
// runs it came from) as JSON, the per-entry costs by registry size for the plot, and ends by
// printing one line "ratio NAME VALUE" per figure.
//
//   bench_report --json OUT.json --plot-data OUT.dat [--callgrind WALK.out] [--callgrind-xml XML.out] RUN.json...
#include <cstdio>
#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "report/callgrind_objects.h"
#include "report/figures.h"
#include "report/scale_plot.h"

namespace {

using namespace kzr::bench;

struct Options {
  std::string json, plotData, callgrind, callgrindXml;
  std::vector<std::string> runs;
};

bool ReadOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    std::string* value = argument == "--json" ? &options.json : argument == "--plot-data" ? &options.plotData
                       : argument == "--callgrind" ? &options.callgrind
                       : argument == "--callgrind-xml" ? &options.callgrindXml : nullptr;
    if (value == nullptr) options.runs.push_back(argument);
    else if (++i < argc) *value = argv[i];
    else return false;
  }
  return !options.json.empty() && !options.plotData.empty() && !options.runs.empty();
}

// The JSON text with null for the NaN that Google Benchmark writes for a counter
// it cannot work out (the coefficient of variation of a counter that is 0 in every repetition).
std::string WithoutNaN(const std::string& json) {
  static const std::regex kNaN(R"((:\s*)-?nan\b)", std::regex::icase);
  return std::regex_replace(json, kNaN, "$1null");
}

// Reads every run into `results` and `report["runs"]`; false after printing what failed.
bool ReadRuns(const std::vector<std::string>& runs, BenchmarkResults& results, nlohmann::json& report) {
  for (const std::string& path : runs) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    const nlohmann::json output = nlohmann::json::parse(WithoutNaN(text.str()), nullptr, false);
    if (const auto error = output.is_discarded() ? std::optional<std::string>("not JSON") : ReadBenchmarkOutput(output, results)) {
      std::cerr << "bench_report: " << path << ": " << *error << "\n";
      return false;
    }
    report["runs"].push_back({{"file", path}, {"context", output["context"]}, {"benchmarks", output["benchmarks"]}});
  }
  return true;
}

InstructionCounts ReadInstructions(const std::string& path) {
  if (path.empty()) return std::nullopt;
  std::ifstream file(path);
  if (!file) return std::nullopt;
  return InstructionsByObject(file);
}

nlohmann::json FigureJson(const Figure& figure) {
  nlohmann::json json = {{"name", figure.name}, {"what", figure.what}, {"target_at_most", figure.target},
                         {"inputs", figure.inputs}};
  json["value"] = figure.value ? nlohmann::json(*figure.value) : nlohmann::json();
  if (figure.value) json["met"] = *figure.value <= figure.target;
  else json["missing"] = figure.missing;
  return json;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ReadOptions(argc, argv, options)) {
    std::cerr << "usage: bench_report --json OUT.json --plot-data OUT.dat [--callgrind FILE] [--callgrind-xml FILE] RUN.json...\n";
    return 64;
  }
  BenchmarkResults results;
  nlohmann::json report;
  if (!ReadRuns(options.runs, results, report)) return 1;
  const std::vector<Figure> figures =
      ComputeFigures(results, ReadInstructions(options.callgrind), ReadInstructions(options.callgrindXml));
  for (const Figure& figure : figures) report["figures"].push_back(FigureJson(figure));
  std::ofstream(options.json) << report.dump(2) << "\n";
  if (!WriteScalePlotData(results, options.plotData)) std::cerr << "bench_report: no data to plot\n";
  for (const Figure& figure : figures) {
    if (figure.value) std::printf("ratio %s %.4g\n", figure.name.c_str(), *figure.value);
    else std::printf("ratio %s n/a (%s)\n", figure.name.c_str(), figure.missing.c_str());
  }
  return 0;
}
