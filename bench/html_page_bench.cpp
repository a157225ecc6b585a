// The registry page of `kzr-ioreg html`: writing it for generated registries of 1,000 and 100,000
// entries with properties (its cost and its size per entry, which the figures compare across
// the sizes), and using it in a headless Chromium: opening the largest real save's page, a
// 2,000-entry one and a 100,000-entry one (from the navigation to the page's load event, by which
// its script has shown the tree), and a search over every entry of the last that matches none,
// with the longest stretch in which the page did not answer (what a user feels as a freeze).
#include <benchmark/benchmark.h>
#include <snapshot/registry_installer.h>

#include <IOKitStandIn.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "api/host.h"
#include "commands/browser.h"
#include "page/html_page_writer.h"
#include "support/bench_registries.h"
#include "support/counting_buffer.h"
#include "support/devtools/devtools_page.h"
#include "support/free_at_once.h"

namespace {

using kzr::devtools::DevToolsPage;

using kzr::bench::CountingBuffer;

// The registry a benchmark runs on: generated with `entries` entries, or (0) the largest real save.
// Returns the number of entries installed, 0 when there is no such save.
double InstallRegistry(int64_t entries) {
  kzr::bench::FreeAtOnceAsTheRealPlatformDoes();
  kzr::snapshot::RegistryModel model;
  if (entries > 0) model = kzr::bench::GeneratedRegistry(static_cast<uint32_t>(entries));
  else if (!kzr::bench::ReadLargestSave(model)) return 0;
  const double installed = static_cast<double>(model.entries.size());
  kzr::snapshot::InstallRegistry(model);
  return installed;
}

kzr::host::Host NewHost() {
  return kzr::host::Host(kzr::ioreg::BrowserHostConfig(2019.1));
}

void BM_HtmlPage(benchmark::State& state) {
  const double entries = InstallRegistry(state.range(0));
  kzr::host::Host host = NewHost();
  kzr::ioreg::RegistryReader reader(host);
  CountingBuffer written;
  std::ostream out(&written);
  for (auto _ : state) kzr::ioreg::WriteHtmlPage(reader, "generated", out);
  kzr::iokit::ResetRegistry();
  state.counters["entries"] = entries;
  state.counters["page_bytes_per_entry"] = static_cast<double>(written.count()) / static_cast<double>(state.iterations()) / entries;
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The page of the registry `entries` names, written to a temporary file; its file URL.
std::string WritePageFile(int64_t entries, benchmark::State& state) {
  if (InstallRegistry(entries) == 0) {
    state.SkipWithError("no real save in the shared folder");
    return "";
  }
  const std::string path = "/tmp/kzr-page-bench-" + std::to_string(entries) + ".html";
  {
    kzr::host::Host host = NewHost();
    kzr::ioreg::RegistryReader reader(host);
    std::ofstream out(path, std::ios::binary);
    kzr::ioreg::WriteHtmlPage(reader, "benchmark", out);
  }
  kzr::iokit::ResetRegistry();
  return "file://" + path;
}

void BM_PageOpen(benchmark::State& state, int64_t entries) {
  const std::string url = WritePageFile(entries, state);
  if (url.empty()) return;
  DevToolsPage page(KZR_CHROMIUM, 1100, 700);
  double seconds = 0;
  for (auto _ : state) {
    page.Open(url);
    const double opened = page.Evaluate("performance.getEntriesByType('navigation')[0].loadEventEnd / 1000");
    if (page.Evaluate("document.documentElement.dataset.state") != "ready") state.SkipWithError("the page is not ready");
    state.SetIterationTime(opened);
    seconds += opened;
  }
  std::remove(url.substr(7).c_str());
  state.counters["open_seconds"] = seconds / static_cast<double>(state.iterations());
}

// Types a text that no entry holds into the search box and waits for the search to end, pinging
// the page meanwhile; gives [seconds to the end, longest milliseconds between two answered pings].
constexpr const char* kSearchScript = R"js(
  (async () => {
    const status = document.getElementById("match-count");
    const search = document.getElementById("search");
    const channel = new MessageChannel();
    let longest = 0, last = performance.now();
    channel.port1.onmessage = () => {
      const now = performance.now();
      longest = Math.max(longest, now - last);
      last = now;
      if (status.dataset.state !== "done") setTimeout(() => channel.port2.postMessage(null), 1);
    };
    status.dataset.state = "typing";
    const start = performance.now();
    search.value = search.value === "no entry holds this" ? "no entry holds that" : "no entry holds this";
    search.dispatchEvent(new Event("input"));
    channel.port2.postMessage(null);
    while (status.dataset.state !== "done") await new Promise((resolve) => setTimeout(resolve, 5));
    return [(performance.now() - start) / 1000, longest];
  })()
)js";

void BM_PageSearch(benchmark::State& state, int64_t entries) {
  const std::string url = WritePageFile(entries, state);
  if (url.empty()) return;
  DevToolsPage page(KZR_CHROMIUM, 1100, 700);
  page.Open(url);
  double longest = 0;
  for (auto _ : state) {
    const nlohmann::json measured = page.Evaluate(kSearchScript);
    state.SetIterationTime(measured[0].get<double>());
    longest = std::max(longest, measured[1].get<double>());
  }
  std::remove(url.substr(7).c_str());
  state.counters["longest_unanswered_ms"] = longest;
}

BENCHMARK(BM_HtmlPage)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PageOpen, largest_save, 0)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PageOpen, generated_2000, 2000)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PageOpen, generated_100000, 100000)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PageSearch, generated_100000, 100000)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
