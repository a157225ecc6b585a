// The data of the plot of cost per entry against registry size, for the walk through the
// plug-in and for the XML route over the generated registries.
#ifndef KZR_BENCH_REPORT_SCALE_PLOT_H
#define KZR_BENCH_REPORT_SCALE_PLOT_H

#include <string>

#include "report/benchmark_results.h"

namespace kzr::bench {

// Writes "entries walk_us xml_us" lines (microseconds per entry), smallest registry first;
// false when no size has both.
bool WriteScalePlotData(const BenchmarkResults& results, const std::string& path);

}  // namespace kzr::bench

#endif
