// Per-entry costs of BM_PluginWalk/generated/N and BM_XmlRoute/generated/N by N.
#include "report/scale_plot.h"

#include <fstream>
#include <map>
#include <utility>

namespace kzr::bench {
namespace {

// Joins the per-entry costs of two benchmark families by registry size and writes one row for each
// size that both have. PerEntryBySize builds a map from size to cost for one family, and
// WriteScalePlotData walks the first map and looks each size up in the second.
constexpr const char* kWalkPrefix = "BM_PluginWalk/generated/";
constexpr const char* kXmlPrefix = "BM_XmlRoute/generated/";

// Microseconds per entry of the benchmarks named `prefix` + size, by size.
std::map<long, double> PerEntryBySize(const BenchmarkResults& results, const std::string& prefix) {
  // Numeric keys give the rows their ascending order; as text, "100000" would sort before "2000".
  std::map<long, double> bySize;
  for (const auto& [name, result] : results) {
    if (name.rfind(prefix, 0) != 0 || result.error) continue;
    // The name must go on with a number after the prefix, or std::stol throws.
    const long size = std::stol(name.substr(prefix.size()));
    const auto entries = result.counters.find("entries");
    // 0.002 s for 1,000 entries gives 2 microseconds.
    if (entries != result.counters.end() && entries->second > 0) bySize[size] = result.cpuSeconds * 1e6 / entries->second;
  }
  return bySize;
}

}  // namespace

bool WriteScalePlotData(const BenchmarkResults& results, const std::string& path) {
  const std::map<long, double> walk = PerEntryBySize(results, kWalkPrefix);
  const std::map<long, double> xml = PerEntryBySize(results, kXmlPrefix);
  std::ofstream data(path);
  data << "# entries walk_us_per_entry xml_us_per_entry\n";
  bool any = false;
  for (const auto& [size, walkCost] : walk) {
    const auto found = xml.find(size);
    if (found == xml.end()) continue;
    data << size << " " << walkCost << " " << found->second << "\n";
    any = true;
  }
  return any && data.good();
}

}  // namespace kzr::bench
