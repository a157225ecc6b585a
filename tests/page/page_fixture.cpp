// The page tests' fixture and the scripts that read what a page shows.
#include "page_fixture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace kzr::page_test {

void PageTest::TearDown() {
  if (page_) {
    EXPECT_THAT(page_->Reports(), testing::IsEmpty());
    EXPECT_EQ(page_->RequestedUrls(), pageUrls_) << "the page requested more than its own document";
    page_.reset();
  }
  BrowserTest::TearDown();
}

std::string PageTest::MakePage(const std::vector<std::string>& arguments) {
  const std::string path = WriteTempFile("page.html", "");
  std::vector<std::string> line{"html", "-o", path};
  line.insert(line.end(), arguments.begin(), arguments.end());
  const browser_test::BrowserRun run = Run(line);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  return "file://" + std::filesystem::absolute(path).string();
}

DevToolsPage& PageTest::Page() {
  if (!page_) page_ = std::make_unique<DevToolsPage>(kPageWidth, kPageHeight);
  return *page_;
}

void PageTest::OpenPage(const std::string& url, const std::string& fragment) {
  Page().Open(url + fragment);
  pageUrls_.push_back(url);
  // The page's script has run by its load event.
  ASSERT_EQ(Read("document.documentElement.dataset.state"), "ready") << Read("document.body.innerText");
}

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

const char* const kShownEntries = R"js(
  [...document.querySelectorAll("#tree .item[data-index]")].filter((item) => item.checkVisibility()).map((item) => ({
    level: Number(item.getAttribute("aria-level")),
    name: item.querySelector(":scope > .row > .name").textContent,
    class: item.querySelector(":scope > .row > .class").textContent,
  }))
)js";

const char* const kPanel = R"js(
  (() => {
    const panel = document.getElementById("details");
    const text = (selector) => panel.querySelector(selector)?.textContent ?? null;
    const members = {};
    for (const term of panel.querySelectorAll(".node-members dt")) members[term.textContent] = term.nextElementSibling.textContent;
    return {name: text(".entry-name"), path: text(".entry-path .path"), members};
  })()
)js";

nlohmann::json EntriesOfTree(const nlohmann::json& node, int levels, int level) {
  nlohmann::json entries = nlohmann::json::array();
  if (node.is_null()) {
    entries.push_back({{"level", level}, {"name", "(nil)"}, {"class", ""}});
    return entries;
  }
  entries.push_back({{"level", level}, {"name", node["name"].is_null() ? "(nil)" : node["name"]},
                     {"class", node["class"].is_null() ? "" : node["class"]}});
  if (levels == 0 || !node.contains("children")) return entries;
  for (const nlohmann::json& child : node["children"]) {
    for (nlohmann::json& entry : EntriesOfTree(child, levels - 1, level + 1)) entries.push_back(std::move(entry));
  }
  return entries;
}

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
