// The page tests' fixture and the scripts that read what a page shows.
#include "page_fixture.h"

#include "json/writer.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <sstream>
#include <stdexcept>

namespace kzr::page_test {

// Drives a generated page in a browser and works out, from the program's own output, what that
// page ought to show. MakePage writes the page, OpenPage loads it, and the script constants read
// its state back as JSON. The functions after them turn drawn trees and JSON values into the same
// shapes, so a test can compare both sides with plain equality. At the end the page must have
// reported nothing and requested exactly the URLs that OpenPage recorded, in that order.
void PageTest::TearDown() {
  if (page_) {
    EXPECT_THAT(page_->Reports(), testing::IsEmpty());
    EXPECT_EQ(page_->RequestedUrls(), pageUrls_) << "the page requested more than its own document";
    page_.reset();
  }
  BrowserTest::TearDown();
}

std::string PageTest::MakePage(const std::vector<std::string>& arguments) {
  // The empty file only settles the path; the run below writes the page over it.
  const std::string path = WriteTempFile("page.html", "");
  std::vector<std::string> line{"html", "-o", path};
  line.insert(line.end(), arguments.begin(), arguments.end());
  const browser_test::BrowserRun run = Run(line);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(browser_test::OnlyLoadWarnings(run.err)) << run.err;
  return "file://" + std::filesystem::absolute(path).string();
}

DevToolsPage& PageTest::Page() {
  // The browser starts at the first call, with the width_ of that moment. A test that wants
  // another width must set it before anything calls Page().
  if (!page_) page_ = std::make_unique<DevToolsPage>(KZR_CHROMIUM, width_, kPageHeight);
  return *page_;
}

void PageTest::OpenPage(const std::string& url, const std::string& fragment) {
  Page().Open(url + fragment);
  // Recorded without the fragment, which a browser does not send as part of a request. Each
  // opening adds an entry, so opening one page twice expects two requests.
  pageUrls_.push_back(url);
  // The page's script has run by its load event.
  ASSERT_EQ(Read("document.documentElement.dataset.state"), "ready") << Read("document.body.innerText");
}

// names[0] stands for the root and is not compared; each later name picks the first direct child
// with exactly that text, so the children must already be in the document. Only one item carries
// the mark: the next call moves it, and a selector returned earlier then finds the new item.
std::string PageTest::MarkItem(const std::vector<std::string>& names) {
  Read("((names) => {"
       "  for (const marked of document.querySelectorAll('[data-test-mark]')) marked.removeAttribute('data-test-mark');"
       "  const nameOf = (item) => item.querySelector(':scope > .row > .name').textContent;"
       "  let item = document.querySelector('#tree > .item');"
       "  for (const name of names.slice(1)) item = [...item.querySelectorAll(':scope > .group > .item')].find((child) => nameOf(child) === name);"
       "  item.setAttribute('data-test-mark', '');"
       "})(" + nlohmann::json(names).dump() + ")");
  return "[data-test-mark]";
}

nlohmann::json PageTest::TreeDrawn(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "tree");
  const browser_test::BrowserRun run = Run(arguments);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  return DrawnTree(run.out);
}

void PageTest::Search(const std::string& text) {
  Page().Click("#search");
  // Selecting the old text makes the typed text replace it. The state is overwritten as well,
  // since a "done" left by an earlier search would end the wait before this one had finished.
  Read("document.getElementById('search').select(); document.getElementById('match-count').dataset.state = 'typing'");
  Page().Type(text);
  Page().WaitUntil("document.getElementById('match-count').dataset.state === 'done'");
}

const char* const kMatchedNames =
    "[...document.querySelectorAll('#tree .item.match')].map((item) => item.querySelector(':scope > .row > .name').textContent)";

// Items inside collapsed groups are filtered out by their visibility, so the result follows what
// is expanded. Entries come in document order, in the shape EntriesOfTree builds.
const char* const kShownEntries = R"js(
  [...document.querySelectorAll("#tree .item[data-index]")].filter((item) => item.checkVisibility()).map((item) => ({
    level: Number(item.getAttribute("aria-level")),
    name: item.querySelector(":scope > .row > .name").textContent,
    class: item.querySelector(":scope > .row > .class").textContent,
  }))
)js";

namespace {

// A function of the scripts below: the rows of a list of members shown (see kPanel).
const std::string kMemberRows = R"js(
  const rows = (list) => [...list.children].map((item) => {
    const details = item.querySelector(":scope > details");
    const head = details ? details.querySelector(":scope > summary") : item;
    const row = {key: head.querySelector(":scope > .key").textContent, type: head.querySelector(":scope > .type").textContent};
    if (details) return {...row, members: rows(details.querySelector(":scope > .members"))};
    const value = item.querySelector(":scope > .value");
    if (row.type !== "MemoryBlock") return {...row, value: value.textContent};
    return {...row, hex: value.querySelector(".hex").textContent, text: value.querySelector(".text")?.textContent ?? null};
  });
)js";

}  // namespace

// The wrapping function keeps `rows` local to one evaluation. An element the panel lacks reads as
// null, and so do the properties when there is no member list. kMemberRows must stay defined above
// this string, as both are initialized at run time in the order of their definitions.
const std::string kPanel = "(() => {" + kMemberRows + R"js(
    const panel = document.getElementById("details");
    const text = (selector) => panel.querySelector(selector)?.textContent ?? null;
    const members = {};
    for (const term of panel.querySelectorAll(".node-members dt")) members[term.textContent] = term.nextElementSibling.textContent;
    const list = panel.querySelector(".properties > .members");
    return {name: text(".entry-name"), path: text(".entry-path .path"), members, properties: list ? rows(list) : null};
  })()
)js";

// Without any accelerator section the result is the text shown in their place, a string and not an
// empty array.
const std::string kGpuRows = "(() => {" + kMemberRows + R"js(
    const sections = [...document.querySelectorAll("#gpu-statistics > .accelerator")];
    if (!sections.length) return document.getElementById("gpu-statistics").textContent;
    return sections.map((section) => ({path: section.querySelector("h3 a").textContent,
                                       given: section.querySelector("h3 .given") !== null,
                                       rows: rows(section.querySelector(":scope > .members"))}));
  })()
)js";

// A cell's data-exact value wins over its visible text, so comparisons do not depend on how a
// number is displayed. Without a table the result is the text of the empty view.
const char* const kDrivesTable = R"js(
  (() => {
    const table = document.getElementById("drives-table");
    if (!table) return document.getElementById("drives-view").querySelector(".empty").textContent;
    const cells = (row) => [...row.cells].map((cell) => cell.dataset.exact ?? cell.textContent);
    return {head: cells(table.tHead.rows[0]), rows: [...table.tBodies[0].rows].map(cells)};
  })()
)js";

namespace {

// Data that is a run of printable strings, each ended by a NUL, as "a","b"; else null.
nlohmann::json StringRunText(const std::string& hex) {
  std::string bytes;
  for (size_t at = 0; at + 1 < hex.size(); at += 2) bytes += static_cast<char>(std::stoi(hex.substr(at, 2), nullptr, 16));
  if (bytes.empty() || bytes.back() != '\0') return nullptr;
  std::string text = "\"";
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    // A NUL at the start or right after another NUL would mean an empty string, which disqualifies
    // the whole run.
    if (byte == 0 && (i == 0 || bytes[i - 1] == '\0')) return nullptr;
    if (byte != 0 && (byte < 0x20 || byte >= 0x7F)) return nullptr;
    // The last NUL adds no separator. For 61006200 the text grows from the opening quote through
    // a, the separator and b, and the closing quote makes it "a","b".
    if (i + 1 < bytes.size()) text += byte == 0 ? std::string("\",\"") : std::string(1, bytes[i]);
  }
  return text + "\"";
}

std::string ShortestDouble(double value) {
  char text[32];
  // to_chars without a precision gives the shortest text that reads back as the same double, and
  // writes no terminating NUL, so the end comes from ptr.
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// A scalar's text in `tree -l`, without quotes or brackets.
std::string ScalarShown(const std::string& type, const nlohmann::json& content) {
  if (type == "Boolean") return content.get<bool>() ? "Yes" : "No";
  if (type == "Integer" || type == "Int64") return content.dump();
  if (type == "Double" && content.is_number()) return ShortestDouble(content.get<double>());
  return content.get<std::string>();
}

// The rows of a Dictionary's members (sorted by key, in code point order as UTF-8 bytes sort)
// or of an array's elements (keyed by their position).
nlohmann::json MemberRowsOf(const nlohmann::json& container);

nlohmann::json RowOf(const std::string& key, const nlohmann::json& value) {
  if (value.is_null()) return {{"key", key}, {"type", "nil"}, {"value", "nil"}};
  // A value is an object with a single member whose key is the type: {"Integer": 5} under key "a"
  // becomes key "a", type "Integer", value "5". Containers recurse through MemberRowsOf.
  const std::string type = value.begin().key();
  const nlohmann::json& content = value.begin().value();
  if (type == "Dictionary" || type == "Array") return {{"key", key}, {"type", type}, {"members", MemberRowsOf(value)}};
  if (type == "MemoryBlock") return {{"key", key}, {"type", type}, {"hex", content}, {"text", StringRunText(content)}};
  return {{"key", key}, {"type", type}, {"value", ScalarShown(type, content)}};
}

nlohmann::json MemberRowsOf(const nlohmann::json& container) {
  nlohmann::json rows = nlohmann::json::array();
  const std::string type = container.begin().key();
  const nlohmann::json& content = container.begin().value();
  if (type == "Array") {
    for (size_t i = 0; i < content.size(); ++i) rows.push_back(RowOf(std::to_string(i), content[i]));
    return rows;
  }
  // A Dictionary's content is a list of key and value pairs, as its keys may be of other types
  // than strings. Keys are compared as shown text; the stable sort keeps the given order where two
  // of them, such as Integer 1 and String "1", look alike.
  for (const nlohmann::json& pair : content) rows.push_back(RowOf(ValueShown(pair[0]), pair[1]));
  std::stable_sort(rows.begin(), rows.end(), [](const nlohmann::json& a, const nlohmann::json& b) {
    return a["key"].get<std::string>() < b["key"].get<std::string>();
  });
  return rows;
}

}  // namespace

std::string ValueShown(const nlohmann::json& value) {
  if (value.is_null()) return "nil";
  return ScalarShown(value.begin().key(), value.begin().value());
}

nlohmann::json PanelRowsOf(const nlohmann::json& properties) {
  if (properties.is_object() && properties.contains("Dictionary")) return MemberRowsOf(properties);
  // Anything but a Dictionary, nil included, becomes a single row under the key "Properties".
  return nlohmann::json::array({RowOf("Properties", properties)});
}

nlohmann::json GpuRowsOf(const nlohmann::json& accelerators) {
  nlohmann::json shown = nlohmann::json::array();
  for (const nlohmann::json& accelerator : accelerators) {
    shown.push_back({{"path", accelerator["path"]}, {"given", accelerator["hostCodeReceives"]},
                     {"rows", PanelRowsOf(accelerator["statistics"])}});
  }
  return shown;
}

nlohmann::json DriveRowsOf(const nlohmann::json& drives, const nlohmann::json& head) {
  nlohmann::json rows = nlohmann::json::array();
  for (const nlohmann::json& drive : drives) {
    nlohmann::json row = nlohmann::json::array(
        {drive["path"].is_null() ? "" : drive["path"], drive["bsdName"].is_null() ? "" : drive["bsdName"]});
    // The first two columns are the path and the BSD name; from the third on, the heading itself
    // is the key of the statistic. A drive without that statistic, or without any, gets an empty
    // cell.
    for (size_t column = 2; column < head.size(); ++column) {
      const nlohmann::json& statistics = drive["statistics"];
      row.push_back(statistics.contains(head[column]) ? ValueShown(statistics[head[column]]) : "");
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

nlohmann::json DrawnTree(const std::string& treeText) {
  nlohmann::json root;
  std::vector<nlohmann::json*> open;  // the node entered last at each level
  std::istringstream lines(treeText);
  for (std::string line; std::getline(lines, line);) {
    const size_t at = line.find("+-o ");
    if (at == std::string::npos) continue;
    // Each level indents by two columns: a marker at column 4 is at level 2.
    const size_t level = at / 2;
    // The text as the page's data holds it: each byte of no UTF-8 sequence as U+FFFD.
    const std::string shown = nlohmann::json::parse(ioreg::JsonStringLiteral(line.substr(at + 4))).get<std::string>();
    // The last occurrence counts, since a name may contain the same text. The marker is 9
    // characters long and the closing bracket one more: in "A  <class B>", 12 long with the marker
    // at 1, the class starts at 10 and has 12 - 1 - 10 = 1 character.
    const size_t classAt = shown.rfind("  <class ");
    nlohmann::json node = nullptr;
    if (classAt != std::string::npos && shown.back() == '>') {
      node = {{"name", shown.substr(0, classAt)}, {"class", shown.substr(classAt + 9, shown.size() - classAt - 10)}};
    }
    // Drops the previous node of this level and all below it, which leaves the parent last. The
    // text may therefore go down only one level from one line to the next.
    open.resize(level);
    if (level == 0) {
      root = std::move(node);
      open.push_back(&root);
      continue;
    }
    nlohmann::json& children = (*open.back())["children"];
    // Growing this array can move the earlier siblings, but the resize above has already dropped
    // the pointers to them and their descendants, so the ones still in `open` stay valid.
    children.push_back(std::move(node));
    open.push_back(&children.back());
  }
  return root;
}

nlohmann::json EntriesOfTree(const nlohmann::json& node, int levels, int level) {
  nlohmann::json entries = nlohmann::json::array();
  if (node.is_null()) {
    entries.push_back({{"level", level}, {"name", "(nil)"}, {"class", ""}});
    return entries;
  }
  entries.push_back({{"level", level}, {"name", node["name"].is_null() ? "(nil)" : node["name"]},
                     {"class", node["class"].is_null() ? "" : node["class"]}});
  // `levels` counts the generations still to list below this node: 2 gives the node, its children
  // and its grandchildren. `level` is just the number written into the entries.
  if (levels == 0 || !node.contains("children")) return entries;
  for (const nlohmann::json& child : node["children"]) {
    for (nlohmann::json& entry : EntriesOfTree(child, levels - 1, level + 1)) entries.push_back(std::move(entry));
  }
  return entries;
}

// Unlike for MarkItem, the names start below the root, and an empty list gives the root itself.
// The first child of a name wins and null children are passed over. The result refers into `root`,
// which must outlive it; a node without children throws from at().
const nlohmann::json& NodeAt(const nlohmann::json& root, const std::vector<std::string>& names) {
  const nlohmann::json* node = &root;
  for (const std::string& name : names) {
    const nlohmann::json& children = node->at("children");
    const auto found = std::find_if(children.begin(), children.end(), [&](const nlohmann::json& child) {
      return child.is_object() && child["name"] == name;
    });
    if (found == children.end()) throw std::out_of_range("no child " + name);
    node = &*found;
  }
  return *node;
}

}  // namespace kzr::page_test
