// One page in a headless Chromium, driven as a user would drive it through the DevTools
// protocol: open a URL, press keys, type, click, read the page with a script, take a screenshot.
// Everything the page reports is kept: script exceptions, console errors and warnings, log
// entries of level error (a refused load, a broken content security policy), and the URL of
// every request the page makes.
#ifndef KZR_TESTS_SUPPORT_DEVTOOLS_DEVTOOLS_PAGE_H
#define KZR_TESTS_SUPPORT_DEVTOOLS_DEVTOOLS_PAGE_H

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "support/devtools/chromium_process.h"

namespace kzr::devtools {

class DevToolsPage {
 public:
  // Starts `chromium` and opens an empty page of `width` by `height` CSS pixels. Every call below
  // throws std::runtime_error when Chromium answers with an error or not within a minute.
  DevToolsPage(const std::string& chromium, int width, int height);
  ~DevToolsPage();

  // Opens `url` and waits for its load event.
  void Open(const std::string& url);
  // The value of `expression` (a promise is awaited); throws when the script throws.
  nlohmann::json Evaluate(const std::string& expression);
  // Waits until `condition`, an expression, is true in the page; throws after 20 seconds.
  void WaitUntil(const std::string& condition);

  // A key pressed and released, by its DOM key name ("ArrowDown", "Enter", "Escape", "a").
  void PressKey(const std::string& key, bool shift = false);
  // Text typed into the focused element.
  void Type(const std::string& text);
  // A mouse click at the centre of the first element `selector` names (scrolled into view).
  void Click(const std::string& selector);
  // Lets pages read and write the clipboard (navigator.clipboard), as a user's grant would.
  void AllowClipboard();
  // The page as shown, written to `path` as PNG.
  void SaveScreenshot(const std::string& path);

  // The page's reports so far ("exception: ...", "console error: ...", "log error: ...").
  const std::vector<std::string>& Reports();
  // The URLs the page requested so far (its own document's first).
  const std::vector<std::string>& RequestedUrls();

 private:
  nlohmann::json Call(const std::string& method, const nlohmann::json& params, bool onPage = true);
  // Waits for the event `method` of the page, keeping every other message it reads.
  void AwaitEvent(const std::string& method);
  void Keep(const nlohmann::json& event);
  void ReadWaitingEvents();

  std::unique_ptr<ChromiumProcess> chromium_;
  std::string session_;
  int nextId_ = 1;
  std::vector<nlohmann::json> events_;  // events not yet awaited
  std::vector<std::string> reports_;
  std::vector<std::string> requests_;
};

}  // namespace kzr::devtools

#endif
