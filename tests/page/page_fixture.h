// What the page tests share: the browser fixture (an empty registry around each test, runs of
// kzr-ioreg as a library), pages written by `kzr-ioreg html` into the test's folder, and a
// headless Chromium that opens them. Every test ends by checking that the page reported no
// error and requested nothing but its own document.
#ifndef KZR_TESTS_PAGE_PAGE_FIXTURE_H
#define KZR_TESTS_PAGE_PAGE_FIXTURE_H

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "browser/browser_fixture.h"
#include "support/devtools/devtools_page.h"

namespace kzr::page_test {

using devtools::DevToolsPage;

// The size of the window the pages open in, in CSS pixels.
constexpr int kPageWidth = 1000;
constexpr int kPageHeight = 620;

class PageTest : public browser_test::BrowserTest {
 protected:
  void TearDown() override;

  // Runs `kzr-ioreg html -o FILE` with `arguments` and returns the page's file URL.
  std::string MakePage(const std::vector<std::string>& arguments);
  // Opens the page (with `fragment`, "#..." or "") and waits until it is ready.
  void OpenPage(const std::string& url, const std::string& fragment = "");
  // The window's width for the pages this test opens, before the first opens (kPageWidth otherwise).
  void UseWindowWidth(int width) { width_ = width; }

  // Marks the tree's item reached from the root item through the children named `names` (the
  // root's own name first) and returns a selector for it.
  std::string MarkItem(const std::vector<std::string>& names);

  // The tree that `tree` with `arguments` draws, as DrawnTree reads it (the run must succeed).
  nlohmann::json TreeDrawn(std::vector<std::string> arguments);

  // Types `text` into the search box in place of what it held and waits until the search is done.
  void Search(const std::string& text);

  DevToolsPage& Page();
  // The page's script `expression` evaluated; shorthand for Page().Evaluate.
  nlohmann::json Read(const std::string& expression) { return Page().Evaluate(expression); }

 private:
  std::unique_ptr<DevToolsPage> page_;
  int width_ = kPageWidth;
  std::vector<std::string> pageUrls_;  // the documents opened
};

// The entries shown in the tree, top to bottom: [{"level", "name", "class"}] (level 1 for the
// root), skipping the items inside collapsed entries.
extern const char* const kShownEntries;
// The names of the entries marked as matches of the search, top to bottom.
extern const char* const kMatchedNames;
// The selected entry's panel: {"name", "path", "members": {"IOClass": "...", "Busy": "0", ...},
// "properties": ROWS}, where ROWS are the rows of the properties shown, top to bottom, each
// {"key", "type", "value"} for a scalar ({"key", "type", "hex", "text"} for data, "text" null
// where none is shown) and {"key", "type", "members": ROWS} for a Dictionary or an array.
extern const std::string kPanel;
// The GPU view's accelerators: [{"path", "given" (marked as what host code receives), "rows"}],
// the rows as kPanel reads properties; the view's text when it shows none.
extern const std::string kGpuRows;

// The accelerators as the GPU view shows those of `gpu --json`, as kGpuRows reads them.
nlohmann::json GpuRowsOf(const nlohmann::json& accelerators);
// The Drives view's table: {"head": [heading, ...], "rows": [[cell, ...], ...]}, each cell its
// text, a counter's cell its exact number; the view's text when it shows no table.
extern const char* const kDrivesTable;

// The tree that `tree` draws, read from its text into nodes of the shape `tree --json` gives,
// each entry's "name" what the line shows ("PCI0@0", as the page's tree shows it too), its
// "class" and its "children"; a nil child as null.
nlohmann::json DrawnTree(const std::string& treeText);

// The entries of a node of DrawnTree (or of `tree --json`) down to `levels` below it, as
// kShownEntries gives them (a nil child as "(nil)" without class), the node at `level`.
nlohmann::json EntriesOfTree(const nlohmann::json& node, int levels, int level = 1);

// The text the page shows for a scalar given in the JSON value form (nil as "nil"), as `tree -l`
// writes it without its quotes and marks.
std::string ValueShown(const nlohmann::json& value);

// The rows the panel shows for Properties given in the JSON value form, as kPanel reads them:
// Dictionary members sorted by key, values in the text of `tree -l` without its quotes and marks.
nlohmann::json PanelRowsOf(const nlohmann::json& properties);

// The rows the Drives table shows for `drives --json`, as kDrivesTable reads them, the counters
// under the headings `head` gives ("Path", "BSD Name", the counters' key texts).
nlohmann::json DriveRowsOf(const nlohmann::json& drives, const nlohmann::json& head);

// The node of a tree (DrawnTree's or `tree --json`'s) reached from its root through the children
// named `names`.
const nlohmann::json& NodeAt(const nlohmann::json& root, const std::vector<std::string>& names);

}  // namespace kzr::page_test

#endif
