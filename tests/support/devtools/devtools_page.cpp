// The DevTools protocol calls behind DevToolsPage, and what it keeps of the page's events.
#include "support/devtools/devtools_page.h"

#include <cctype>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace kzr::devtools {
namespace {

using nlohmann::json;

// Turns page actions into DevTools calls, each a numbered JSON message whose answer is awaited on
// the same pipe that carries the page's events. Call reads until its own answer comes and hands
// the events it meets to Keep, which files reports and requested URLs and queues the event.
// AwaitEvent searches that queue before it reads further, so an event that arrived during a call
// is not lost. The constructor must attach to the target and enable the event domains before a
// page is opened.
constexpr auto kPatience = std::chrono::seconds(60);

Deadline FromNow() { return std::chrono::steady_clock::now() + kPatience; }

// Decodes standard base64 (as screenshots come).
std::string DecodeBase64(const std::string& text) {
  // Collects 6 bits per digit and emits a byte once 8 are there. For "TQ==", T is 19 and Q is 16,
  // so `group` is 1232 with 12 bits; shifted right by 4 it gives 77, "M", and the 4 spare bits are
  // dropped. Padding and line breaks are skipped.
  std::string bytes;
  uint32_t group = 0;
  int bits = 0;
  for (const char c : text) {
    const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // strchr also finds the string's terminator, so a zero byte would otherwise count as digit 64.
    const char* at = c ? std::strchr(digits, c) : nullptr;
    if (at == nullptr) continue;
    group = group << 6 | static_cast<uint32_t>(at - digits);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes += static_cast<char>(group >> bits & 0xFF);
    }
  }
  return bytes;
}

// The DOM key's code and Windows key code, which the page's key handlers do not read but
// Chromium needs to act on keys such as Enter in a form field.
struct KeyCodes {
  const char* key;
  int windowsCode;
};
constexpr KeyCodes kKeyCodes[] = {{"Enter", 13}, {"Escape", 27}, {"ArrowLeft", 37}, {"ArrowUp", 38},
                                  {"ArrowRight", 39}, {"ArrowDown", 40}, {"Home", 36}, {"End", 35}};

int WindowsCodeOf(const std::string& key) {
  for (const KeyCodes& codes : kKeyCodes) {
    if (key == codes.key) return codes.windowsCode;
  }
  // A single character uses its upper-case code, so "a" gives 65; other names missing from the
  // table give 0. The cast keeps toupper away from negative values.
  return key.size() == 1 ? std::toupper(static_cast<unsigned char>(key[0])) : 0;
}

}  // namespace

DevToolsPage::DevToolsPage(const std::string& chromium, int width, int height)
    : chromium_(std::make_unique<ChromiumProcess>(chromium)) {
  // Until the attach call has filled `session_`, calls must go to the browser itself, hence the
  // false.
  const json target = Call("Target.createTarget", {{"url", "about:blank"}}, false);
  // With `flatten`, the page's messages travel on the same pipe, told apart by their sessionId.
  session_ = Call("Target.attachToTarget", {{"targetId", target["targetId"]}, {"flatten", true}}, false)["sessionId"];
  // Chromium sends a domain's events only once it is enabled, so this comes before any page is
  // opened.
  for (const char* domain : {"Runtime.enable", "Log.enable", "Network.enable", "Page.enable"}) Call(domain, json::object());
  Call("Emulation.setDeviceMetricsOverride",
       {{"width", width}, {"height", height}, {"deviceScaleFactor", 1}, {"mobile", false}});
}

DevToolsPage::~DevToolsPage() {
  try {
    // Asked first so that Chromium can end by itself within the time ChromiumProcess waits before
    // killing it.
    Call("Browser.close", json::object(), false);
  } catch (const std::exception&) {
    // Chromium has gone already; the process is ended and waited for below.
  }
  chromium_.reset();
}

json DevToolsPage::Call(const std::string& method, const json& params, bool onPage) {
  const int id = nextId_++;
  json message{{"id", id}, {"method", method}, {"params", params}};
  if (onPage) message["sessionId"] = session_;
  if (!chromium_->Send(message.dump())) throw std::runtime_error(method + ": Chromium has ended\n" + chromium_->ErrorLog());
  // Set once for the whole call, so a steady stream of events cannot prolong the wait.
  const Deadline deadline = FromNow();
  while (const std::optional<std::string> text = chromium_->Receive(deadline)) {
    json answer = json::parse(*text);
    // Only answers carry an id; a message without one is an event.
    if (!answer.contains("id")) {
      Keep(answer);
      continue;
    }
    // An answer to an earlier call, such as one that timed out, is dropped.
    if (answer["id"] != id) continue;
    if (answer.contains("error")) throw std::runtime_error(method + ": " + answer["error"].dump());
    return answer["result"];
  }
  throw std::runtime_error(method + ": no answer from Chromium\n" + chromium_->ErrorLog());
}

// Notes what the page reports and requests; keeps the event for AwaitEvent.
void DevToolsPage::Keep(const json& event) {
  const std::string method = event.value("method", "");
  // The conditional yields a temporary, which the const reference keeps alive to the end of the
  // function.
  const json& params = event.contains("params") ? event["params"] : json::object();
  if (method == "Runtime.exceptionThrown") {
    reports_.push_back("exception: " + params["exceptionDetails"].dump());
  } else if (method == "Runtime.consoleAPICalled" && (params["type"] == "error" || params["type"] == "warning" || params["type"] == "assert")) {
    reports_.push_back("console " + params["type"].get<std::string>() + ": " + params["args"].dump());
  } else if (method == "Log.entryAdded" && params["entry"]["level"] == "error") {
    reports_.push_back("log error: " + params["entry"]["text"].get<std::string>());
  } else if (method == "Network.requestWillBeSent") {
    requests_.push_back(params["request"]["url"]);
  }
  events_.push_back(event);
}

void DevToolsPage::AwaitEvent(const std::string& method) {
  const Deadline deadline = FromNow();
  for (;;) {
    for (auto event = events_.begin(); event != events_.end(); ++event) {
      if ((*event)["method"] != method) continue;
      // Drops the match and everything before it: awaiting B in A, B, C leaves C, so a later wait
      // cannot match an older event.
      events_.erase(events_.begin(), event + 1);
      return;
    }
    // Nothing queued matched, so the next round needs to look only at what is read now.
    events_.clear();
    const std::optional<std::string> text = chromium_->Receive(deadline);
    if (!text) throw std::runtime_error("no " + method + " from Chromium\n" + chromium_->ErrorLog());
    Keep(json::parse(*text));
  }
}

void DevToolsPage::Open(const std::string& url) {
  // A load event left from the previous page would otherwise satisfy the wait below at once.
  events_.clear();
  const json navigated = Call("Page.navigate", {{"url", url}});
  // A failed navigation still comes as a successful answer, with the reason in errorText, so Call
  // does not throw for it.
  if (navigated.contains("errorText")) throw std::runtime_error("cannot open " + url + ": " + navigated["errorText"].dump());
  AwaitEvent("Page.loadEventFired");
}

json DevToolsPage::Evaluate(const std::string& expression) {
  const json result = Call("Runtime.evaluate", {{"expression", expression}, {"awaitPromise", true}, {"returnByValue", true}});
  if (result.contains("exceptionDetails")) throw std::runtime_error("the script threw: " + result["exceptionDetails"].dump());
  // A script that yields undefined has no "value" in its answer, and comes back as JSON null.
  return result["result"].value("value", json());
}

void DevToolsPage::WaitUntil(const std::string& condition) {
  // The page polls every 10 ms by itself, so the wait costs one call. Its 20 seconds must stay
  // below the minute Call waits, or Call would give up before the false arrives.
  const json met = Evaluate("new Promise((resolve) => { const until = Date.now() + 20000;"
                            " const check = () => (" + condition + ") ? resolve(true) : Date.now() > until ? resolve(false)"
                            " : setTimeout(check, 10); check(); })");
  if (met != true) throw std::runtime_error("the page never came to: " + condition);
}

void DevToolsPage::PressKey(const std::string& key, bool shift) {
  json event{{"key", key}, {"code", key}, {"windowsVirtualKeyCode", WindowsCodeOf(key)}, {"modifiers", shift ? 8 : 0}};
  if (key == "Enter") event["text"] = "\r";
  if (key.size() == 1) event["text"] = key;
  // A key that produces text goes as keyDown, one that does not, such as ArrowDown, as rawKeyDown.
  event["type"] = event.contains("text") ? "keyDown" : "rawKeyDown";
  Call("Input.dispatchKeyEvent", event);
  event.erase("text");
  event["type"] = "keyUp";
  Call("Input.dispatchKeyEvent", event);
}

// Inserts the text in one go without key events, so handlers that listen for keys need PressKey.
void DevToolsPage::Type(const std::string& text) { Call("Input.insertText", {{"text", text}}); }

void DevToolsPage::Click(const std::string& selector) {
  // Dumping the selector as JSON quotes and escapes it into a script string. Scrolling comes
  // before measuring, since the box is relative to the viewport, as mouse coordinates are. A
  // selector that matches nothing makes the script throw, and so Evaluate.
  const json centre = Evaluate("(() => { const target = document.querySelector(" + json(selector).dump() +
                               "); target.scrollIntoView({block: 'nearest'}); const box = target.getBoundingClientRect();"
                               " return [box.left + box.width / 2, box.top + box.height / 2]; })()");
  json event{{"x", centre[0]}, {"y", centre[1]}, {"button", "left"}, {"clickCount", 1}};
  for (const char* type : {"mousePressed", "mouseReleased"}) {
    event["type"] = type;
    Call("Input.dispatchMouseEvent", event);
  }
}

void DevToolsPage::AllowClipboard() {
  Call("Browser.grantPermissions", {{"permissions", {"clipboardReadWrite", "clipboardSanitizedWrite"}}}, false);
}

void DevToolsPage::SaveScreenshot(const std::string& path) {
  const json shot = Call("Page.captureScreenshot", {{"format", "png"}});
  std::ofstream(path, std::ios::binary) << DecodeBase64(shot["data"]);
}

void DevToolsPage::ReadWaitingEvents() {
  Evaluate("0");  // every event sent before the answer is read with it
}

// The reference is to the live list: later calls on the page can lengthen it and move its strings.
const std::vector<std::string>& DevToolsPage::Reports() {
  ReadWaitingEvents();
  return reports_;
}

const std::vector<std::string>& DevToolsPage::RequestedUrls() {
  ReadWaitingEvents();
  return requests_;
}

}  // namespace kzr::devtools
