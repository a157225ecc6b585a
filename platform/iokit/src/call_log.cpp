// The call log and its control side. Off at load: then a call costs one test of a flag, and
// nothing is kept.
#include "call_log.h"

#include <CFStandIn.h>
#include <IOKitStandIn.h>

#include <cstdio>
#include <string>
#include <vector>

#include "call_support.h"

namespace kzr::iokit {
namespace {

// A property dictionary handed out and not yet seen freed, with the name of its entry.
struct Watched {
  CFTypeRef properties;
  std::string entryName;
};

struct CallLogBook {
  bool on = false;
  std::vector<std::string> lines;
  std::vector<Watched> watched;
};

CallLogBook& Log() {
  static CallLogBook* log = new CallLogBook;
  return *log;
}

// The entry's default name, or "?" for a stale position.
std::string EntryName(uint32_t entry) {
  const Entry* found = TheRegistry().EntryOf(entry, TheRegistry().Generation());
  return found ? found->name : "?";
}

// "iterator", "entry <name>", or the number of a handle that is not open.
std::string HandleText(uint32_t handle) {
  const HandleRecord* record = Handles().Peek(handle);
  if (record && record->kind == HandleKind::Iterator) return "iterator";
  if (record && EntryOfRecord(*record)) return "entry " + EntryName(record->entry);
  char text[32];
  snprintf(text, sizeof text, "handle 0x%x", handle);
  return text;
}

// Moves the watched dictionaries that are no longer alive into the log.
void NoteFreedProperties(CallLogBook& log) {
  std::vector<Watched> alive;
  for (Watched& watched : log.watched) {
    if (cf::IsLiveObject(watched.properties)) {
      alive.push_back(std::move(watched));
    } else {
      log.lines.push_back("freed properties of " + watched.entryName);
    }
  }
  log.watched.swap(alive);
}

}  // namespace

void LogCall(Call call, uint32_t handle) {
  CallLogBook& log = Log();
  if (!log.on) return;
  NoteFreedProperties(log);
  std::string line = CallName(call);
  if (handle != 0) line += " " + HandleText(handle);
  log.lines.push_back(std::move(line));
}

void LogPropertiesHandedOut(CFTypeRef properties, uint32_t entry) {
  CallLogBook& log = Log();
  if (log.on && properties) log.watched.push_back({properties, EntryName(entry)});
}

void StartCallLog() {
  CallLogBook& log = Log();
  log.lines.clear();
  log.watched.clear();
  log.on = true;
}

std::vector<std::string> CallLog() {
  CallLogBook& log = Log();
  if (log.on) NoteFreedProperties(log);
  return log.lines;
}

void StopCallLog() {
  CallLogBook& log = Log();
  log.on = false;
  std::vector<std::string>().swap(log.lines);
  std::vector<Watched>().swap(log.watched);
}

}  // namespace kzr::iokit
