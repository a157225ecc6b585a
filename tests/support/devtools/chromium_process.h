// A headless Chromium of a test's (or a benchmark's) own, driven through the DevTools protocol on a pipe
// (--remote-debugging-pipe: Chromium reads messages from its descriptor 3 and writes them to its
// descriptor 4, each a JSON text ended by a zero byte), so that it opens no port. It starts with
// a new empty profile folder, the switches that keep it from reaching the network by itself, and
// --no-sandbox only when the test runs as root (Chromium's sandbox refuses root).
#ifndef KZR_TESTS_SUPPORT_DEVTOOLS_CHROMIUM_PROCESS_H
#define KZR_TESTS_SUPPORT_DEVTOOLS_CHROMIUM_PROCESS_H

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>

namespace kzr::devtools {

using Deadline = std::chrono::steady_clock::time_point;

class ChromiumProcess {
 public:
  // Starts `program` (Chromium); throws std::runtime_error when it cannot be started.
  explicit ChromiumProcess(const std::string& program);
  // Waits a few seconds for Chromium to end (after the caller asked it to close), kills the
  // process it started when it does not, and removes the profile folder.
  ~ChromiumProcess();
  ChromiumProcess(const ChromiumProcess&) = delete;
  ChromiumProcess& operator=(const ChromiumProcess&) = delete;

  // Sends one message; false when Chromium no longer reads.
  bool Send(const std::string& message);
  // The next message; none when the deadline passes or Chromium has closed its end.
  std::optional<std::string> Receive(Deadline deadline);
  // What Chromium wrote to its standard error so far (for failure messages).
  std::string ErrorLog() const;

 private:
  bool WaitForExit(std::chrono::milliseconds patience);

  std::string profile_;
  pid_t pid_ = -1;
  int toChromium_ = -1;
  int fromChromium_ = -1;
  std::string pending_;  // bytes received after the last complete message
};

}  // namespace kzr::devtools

#endif
