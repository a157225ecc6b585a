// Reading and comparing the soak's figures (figures.h).
#include "soak/figures.h"

#include <CFStandIn.h>
#include <IOKitStandIn.h>
#include <unistd.h>

#include <fstream>

#include "objects/object_books.h"
#include "strings/host_string.h"

namespace kzr::soak {
namespace {

size_t ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  size_t total = 0, resident = 0;
  statm >> total >> resident;
  // statm counts in pages: 5 pages of 4096 bytes give 20 KiB. An unreadable file gives 0.
  return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE)) / 1024;
}

void AddIfMoved(std::string& text, const char* what, size_t earlier, size_t later) {
  if (earlier == later) return;
  text += std::string(text.empty() ? "" : ", ") + what + " " + std::to_string(earlier) + " then " + std::to_string(later);
}

}  // namespace

Figures CurrentFigures() {
  return {iokit::OpenHandleCount(), cf::LiveObjectCount(), host::LiveObjectCount(), host::LiveStringCount(),
          ResidentKiB()};
}

std::string FiguresLine(long round, const Figures& figures) {
  return "round " + std::to_string(round) + ": I/O Kit handles " + std::to_string(figures.ioHandles) +
         ", CF objects " + std::to_string(figures.cfObjects) + ", host objects " + std::to_string(figures.hostObjects) +
         ", host strings " + std::to_string(figures.hostStrings) + ", resident " + std::to_string(figures.residentKiB) +
         " KiB";
}

std::string Differences(const Figures& earlier, const Figures& later) {
  std::string text;
  AddIfMoved(text, "I/O Kit handles", earlier.ioHandles, later.ioHandles);
  AddIfMoved(text, "CF objects", earlier.cfObjects, later.cfObjects);
  AddIfMoved(text, "host objects", earlier.hostObjects, later.hostObjects);
  AddIfMoved(text, "host strings", earlier.hostStrings, later.hostStrings);
  // Only growth counts: from 1000, 1256 passes and 1257 is told. Adding the slack to `earlier`
  // avoids an unsigned wrap when memory shrank.
  if (later.residentKiB > earlier.residentKiB + kResidentSlackKiB) {
    AddIfMoved(text, "resident KiB", earlier.residentKiB, later.residentKiB);
  }
  return text;
}

}  // namespace kzr::soak
