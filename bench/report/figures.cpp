// The table of figures and how each is worked out.
#include "report/figures.h"

namespace kzr::bench {
namespace {

// Turns the rows of kFigureRules into Figures, one per row and in the same order. ComputeFigures
// picks a helper by the row's Rule: the two callgrind rules work on instruction counts per object,
// the others on benchmark results looked up by name. The helpers share the row's Figure by
// reference, filling in its value, collecting what they read in its inputs and putting the reason
// for a failed lookup in its missing text. Input also reads that text back, so a lookup depends on
// the ones before it for the same figure.
enum class Rule {
  kTimeRatio,         // CPU time of the first benchmark over the second's
  kPerEntryScale,     // CPU time per entry of the first over the second's
  kCounter,           // a counter of the first benchmark
  kCounterExcess,     // the first's counter beyond the second's (the work the first adds)
  kCounterRatio,      // the first's counter over the second's
  kInstructionShare,  // the plug-in's share of the instructions of the counted walk
  kPluginOverXml,     // the plug-in's instructions in the counted walk over those of the counted XML route
};

// A scale figure compares medians of at least this many repetitions.
constexpr int kScaleRepetitions = 5;

// One row of the table. The Rule decides which pointers must be set: the callgrind rules use
// neither benchmark name, kCounter uses only the first, the remaining rules need both. The three
// counter rules also need `counter`, as CounterOf looks it up without a null check.
struct FigureRule {
  const char* name;
  Rule rule;
  const char* first;
  const char* second;
  double target;
  const char* what;
  const char* counter = nullptr;  // the counter of kCounter, kCounterExcess and kCounterRatio
};

// Benchmark names must equal the keys of the results exactly, suffixes such as
// "/iterations:3/manual_time" included, or the figure is reported as not run. The scale rows put
// the larger size first, so a cost that grows in step with the size gives about 1 and a higher
// value means that each entry got dearer.
const FigureRule kFigureRules[] = {
    {"walk_vs_xml", Rule::kTimeRatio, "BM_PluginWalk/generated/10000", "BM_XmlRoute/generated/10000", 0.2,
     "walk through the plug-in on the browser's lean books over the ioreg -a XML route, generated 10,000 entries"},
    {"walk_vs_xml_save", Rule::kTimeRatio, "BM_PluginWalk/largest_save", "BM_XmlRoute/largest_save", 0.2,
     "walk through the plug-in on the browser's lean books over the ioreg -a XML route, largest real save"},
    {"single_vs_xml", Rule::kTimeRatio, "BM_DriveStatistics/generated/10000", "BM_XmlRoute/generated/10000", 0.001,
     "one driver's statistics through DarwinDriveStatisticsKZR over the ioreg -a XML route, generated 10,000 entries"},
    {"single_vs_xml_save", Rule::kTimeRatio, "BM_DriveStatistics/largest_save", "BM_XmlRoute/largest_save", 0.001,
     "one driver's statistics through DarwinDriveStatisticsKZR over the ioreg -a XML route, largest real save"},
    {"plugin_share", Rule::kInstructionShare, nullptr, nullptr, 0.15,
     "instructions inside the plug-in during the walk of 10,000 generated entries"},
    {"plugin_walk_vs_xml", Rule::kPluginOverXml, nullptr, nullptr, 0.03,
     "the plug-in's own instructions per entry of the walk over the ioreg -a XML route's instructions per entry, "
     "both counted by callgrind on the same 10,000 generated entries"},

    {"scale_walk", Rule::kPerEntryScale, "BM_PluginWalk/generated/100000", "BM_PluginWalk/generated/1000", 1.2,
     "walk cost per entry at 100,000 entries over that at 1,000"},
    {"scale_convert", Rule::kPerEntryScale, "BM_PropertiesOfAFlatDictionary/100000",
     "BM_PropertiesOfAFlatDictionary/1000", 1.2,
     "cost per pair of Properties of a flat dictionary of 100,000 scalar pairs over that of 1,000"},
    {"scale_tree_json", Rule::kPerEntryScale, "BM_TreeJsonWithProperties/100000", "BM_TreeJsonWithProperties/1000", 1.3,
     "kzr-ioreg --json tree -l cost per entry at 100,000 generated entries with properties over that at 1,000"},
    {"tree_json_memory", Rule::kCounter, "BM_TreeJsonWithProperties/100000", nullptr, 1,
     "kzr-ioreg --json tree -l peak resident memory per entry beyond the registry's, over 2 KB, 100,000 generated entries",
     "memory_over_budget"},
    {"heap_calls_per_ascii_plane_name", Rule::kCounter, "BM_PluginHeapCalls/Name", nullptr, 0,
     "plug-in heap calls per Name (one GetUTF8 of the ASCII plane name)", "heap_calls"},
    {"heap_calls_per_short_cfstring", Rule::kCounterExcess, "BM_PluginHeapCalls/Path", "BM_PluginHeapCalls/Name", 0,
     "plug-in heap calls of Path beyond Name's (Path reads the plane as Name does, then CFString2RBString of a path under 100 units)",
     "heap_calls"},
    {"setter_lookups_per_flat_fill", Rule::kCounter, "BM_PropertiesOfAFlatDictionary/1000", nullptr, 1,
     "REALLoadObjectMethod lookups of the Dictionary's setter in one fill of 1,000 scalar pairs, as the host counts them",
     "setter_lookups"},
    {"scale_html", Rule::kPerEntryScale, "BM_HtmlPage/100000", "BM_HtmlPage/1000", 1.3,
     "kzr-ioreg html cost per entry at 100,000 generated entries with properties over that at 1,000"},
    {"html_size_scale", Rule::kCounterRatio, "BM_HtmlPage/100000", "BM_HtmlPage/1000", 1.1,
     "kzr-ioreg html page bytes per entry at 100,000 generated entries with properties over those at 1,000",
     "page_bytes_per_entry"},
    {"page_open_save", Rule::kCounter, "BM_PageOpen/largest_save/iterations:3/manual_time", nullptr, 1,
     "seconds from opening the largest real save's page in headless Chromium to its load event, the tree shown",
     "open_seconds"},
    {"page_open_2000", Rule::kCounter, "BM_PageOpen/generated_2000/iterations:3/manual_time", nullptr, 1,
     "seconds from opening the page of 2,000 generated entries with properties to its load event", "open_seconds"},
    {"page_open_100000", Rule::kCounter, "BM_PageOpen/generated_100000/iterations:3/manual_time", nullptr, 2,
     "seconds from opening the page of 100,000 generated entries with properties to its load event", "open_seconds"},
    {"page_search_unanswered_100000", Rule::kCounter, "BM_PageSearch/generated_100000/iterations:3/manual_time", nullptr,
     100, "longest milliseconds the page did not answer during a search of 100,000 generated entries", "longest_unanswered_ms"},
};

// The JSON library makes an object, not an array, of this list because each element is a pair that
// starts with a string.
nlohmann::json InputOf(const std::string& name, const BenchmarkResult& result) {
  return {{"benchmark", name}, {"cpu_seconds", result.cpuSeconds}, {"iterations", result.iterations},
          {"repetitions", result.repetitions}, {"label", result.label}, {"counters", result.counters}};
}

// Whether both inputs of a scale figure are medians of enough repetitions; if not, says so.
bool RepeatedEnough(const BenchmarkResult& first, const BenchmarkResult& second, Figure& figure) {
  // A result read from a single run has repetitions 1 and fails here; a median of exactly 5
  // passes. The first one that falls short supplies the number in the message.
  for (const BenchmarkResult* result : {&first, &second}) {
    if (result->repetitions >= kScaleRepetitions) continue;
    figure.missing = "a scale figure needs the median of " + std::to_string(kScaleRepetitions) +
                     " repetitions of each benchmark, one has " + std::to_string(result->repetitions);
    return false;
  }
  return true;
}

// The benchmark's result, noting it in the figure's inputs; null (and why) when it is missing.
const BenchmarkResult* Input(const BenchmarkResults& results, const std::string& name, Figure& figure) {
  const auto found = results.find(name);
  if (found == results.end()) figure.missing = name + " did not run";
  else if (found->second.error) figure.missing = name + ": " + *found->second.error;
  else figure.inputs["benchmarks"].push_back(InputOf(name, found->second));
  // The test is on the whole figure, not just this lookup. After a failed first input, a second
  // one that is found is still recorded among the inputs but comes back as null; if it fails too,
  // its reason replaces the first.
  return figure.missing.empty() ? &found->second : nullptr;
}

// The divisor for costs per entry. An absent or non-positive counter gives 1, which keeps the
// division in ComputeFromResults away from zero; when neither benchmark has the counter, the scale
// is the plain time ratio.
double Entries(const BenchmarkResult& result) {
  const auto found = result.counters.find("entries");
  return found != result.counters.end() && found->second > 0 ? found->second : 1;
}

// The benchmark's counter named `counter`; nothing (and why) when it has none.
std::optional<double> CounterOf(const BenchmarkResult* result, const char* name, const char* counter, Figure& figure) {
  // Input has already noted why the result is null, so that reason is left as it is.
  if (result == nullptr) return std::nullopt;
  const auto found = result->counters.find(counter);
  if (found != result->counters.end()) return found->second;
  figure.missing = std::string(name) + " has no counter " + counter;
  return std::nullopt;
}

void ComputeFromResults(const FigureRule& rule, const BenchmarkResults& results, Figure& figure) {
  const BenchmarkResult* first = Input(results, rule.first, figure);
  // kCounter has to return before the second lookup: its rows have a null second name, which
  // cannot be made into a std::string.
  if (rule.rule == Rule::kCounter) {
    figure.value = CounterOf(first, rule.first, rule.counter, figure);
    return;
  }
  const BenchmarkResult* second = Input(results, rule.second, figure);
  if (rule.rule == Rule::kCounterExcess || rule.rule == Rule::kCounterRatio) {
    const std::optional<double> mine = CounterOf(first, rule.first, rule.counter, figure);
    const std::optional<double> base = CounterOf(second, rule.second, rule.counter, figure);
    if (!mine || !base) return;
    // The excess may be negative, which meets a target of 0. With 3 heap calls for the first and 2
    // for the second it is 1 and misses it.
    if (rule.rule == Rule::kCounterExcess) figure.value = *mine - *base;
    else if (*base > 0) figure.value = *mine / *base;
    return;
  }
  // Only the two time rules get this far. The check on the second's time keeps the division below
  // from dividing by zero.
  if (!first || !second || second->cpuSeconds <= 0) return;
  if (rule.rule == Rule::kPerEntryScale && !RepeatedEnough(*first, *second, figure)) return;
  figure.value = first->cpuSeconds / second->cpuSeconds;
  // (t1 / t2) * (n2 / n1) equals (t1 / n1) / (t2 / n2). For example, 0.11 s for 100,000 entries
  // against 0.001 s for 1,000 is 110 * 0.01 = 1.1, within a target of 1.2.
  if (rule.rule == Rule::kPerEntryScale) *figure.value *= Entries(*second) / Entries(*first);
}

void ComputeShare(const InstructionCounts& instructions, Figure& figure) {
  if (!instructions) {
    figure.missing = "callgrind did not run";
    return;
  }
  uint64_t all = 0, plugin = 0;
  for (const auto& [object, count] : *instructions) {
    all += count;
    if (IsPluginObject(object)) plugin += count;
    // Costs that callgrind listed before naming an object are filed under an empty name; they
    // count towards the total and get a readable key here.
    figure.inputs["instructions_by_object"][object.empty() ? "(unknown)" : object] = count;
  }
  if (all == 0) figure.missing = "callgrind counted nothing";
  else figure.value = static_cast<double>(plugin) / static_cast<double>(all);
}

// Both counts come from rounds over the same registry, so their ratio is that of the
// instructions per entry.
void ComputePluginOverXml(const InstructionCounts& walk, const InstructionCounts& xml, Figure& figure) {
  if (!walk || !xml) {
    figure.missing = "callgrind did not count both the walk and the XML route";
    return;
  }
  uint64_t plugin = 0, route = 0;
  for (const auto& [object, count] : *walk) {
    if (IsPluginObject(object)) plugin += count;
  }
  for (const auto& [object, count] : *xml) route += count;
  figure.inputs["plugin_instructions_of_the_walk"] = plugin;
  figure.inputs["instructions_of_the_xml_route"] = route;
  // Without this check, a walk in which no object matched the plug-in's name would give 0 and seem
  // to meet the target. With 2 million plug-in instructions against 100 million of the route the
  // value is 0.02.
  if (plugin == 0 || route == 0) figure.missing = "callgrind counted nothing of the plug-in or of the XML route";
  else figure.value = static_cast<double>(plugin) / static_cast<double>(route);
}

}  // namespace

bool IsPluginObject(const std::string& objectPath) {
  const size_t slash = objectPath.rfind('/');
  // 11 is the length of "kzr-plugin-", so the two must change together. Only the part after the
  // last slash is compared: "/tmp/kzr-plugin-1.so" matches, "/tmp/kzr-plugin-1/libc.so" does not.
  // A path that ends in a slash compares an empty name and does not match.
  return objectPath.compare(slash == std::string::npos ? 0 : slash + 1, 11, "kzr-plugin-") == 0;
}

std::vector<Figure> ComputeFigures(const BenchmarkResults& results, const InstructionCounts& instructions,
                                   const InstructionCounts& xmlInstructions) {
  std::vector<Figure> figures;
  for (const FigureRule& rule : kFigureRules) {
    // The order follows Figure's fields (name, what, target), not FigureRule's. The value and the
    // missing text start empty, which Input relies on for its first lookup.
    Figure figure{rule.name, rule.what, rule.target};
    if (rule.rule == Rule::kInstructionShare) ComputeShare(instructions, figure);
    else if (rule.rule == Rule::kPluginOverXml) ComputePluginOverXml(instructions, xmlInstructions, figure);
    else ComputeFromResults(rule, results, figure);
    // A figure that could not be worked out is added as well, so the result has an entry for each
    // row.
    figures.push_back(std::move(figure));
  }
  return figures;
}

}  // namespace kzr::bench
