// The walk of registry_walk.h, iterative so that a registry thousands of levels deep (a save
// may nest that far) walks in constant stack.
#include "snapshot/registry_walk.h"

#include <CoreFoundation/CoreFoundation.h>
#include <IOKit/IOKitLib.h>
#include <IOKitStandIn.h>

#include <cstring>
#include <unordered_set>
#include <vector>

#include "support/fuzz_books.h"

namespace kzr::fuzz {
namespace {

// Matching costs a pass over the registry; the first entries met are enough to exercise it.
constexpr size_t kMatchedEntries = 16;

struct Walk {
  const std::string& trace;
  size_t matched = 0;
};

void Require(bool holds, const char* rule, const Walk& walk) {
  if (!holds) FailInput(rule, walk.trace);
}

// Takes every entry the iterator gives and releases them and the iterator.
void ReleaseAll(io_iterator_t iterator) {
  while (io_object_t entry = IOIteratorNext(iterator)) IOObjectRelease(entry);
  IOObjectRelease(iterator);
}

// Matches services by `className`; releases the iterator and every service it gives.
void MatchServices(const char* className, Walk& walk) {
  io_iterator_t services = IO_OBJECT_NULL;
  const kern_return_t matched = IOServiceGetMatchingServices(kIOMasterPortDefault, IOServiceMatching(className), &services);
  Require(matched == KERN_SUCCESS, "matching by the class of an installed entry succeeds", walk);
  ReleaseAll(services);
}

// Reads what the plug-in reads of `entry` in `plane`; releases everything it obtains.
void ReadEntry(io_registry_entry_t entry, const char* plane, Walk& walk) {
  io_name_t name = {}, className = {};
  io_string_t path = {};
  uint32_t busy = 0;
  Require(IORegistryEntryGetNameInPlane(entry, plane, name) == KERN_SUCCESS, "an entry has a name in every plane", walk);
  Require(IOObjectGetClass(entry, className) == KERN_SUCCESS, "an entry has a class", walk);
  IORegistryEntryGetPath(entry, plane, path);  // fails for entries not attached or too deep
  if (CFStringRef wholePath = IORegistryEntryCopyPath(entry, plane)) CFRelease(wholePath);
  IOServiceGetBusyState(entry, &busy);
  IOObjectGetRetainCount(entry);
  CFMutableDictionaryRef properties = nullptr;
  Require(IORegistryEntryCreateCFProperties(entry, &properties, kCFAllocatorDefault, 0) == KERN_SUCCESS && properties,
          "an entry's properties can be read", walk);
  CFRelease(properties);
  io_iterator_t parents = IO_OBJECT_NULL;
  Require(IORegistryEntryGetParentIterator(entry, plane, &parents) == KERN_SUCCESS, "an entry's parents can be read", walk);
  ReleaseAll(parents);
  // A class name that fills the io_name_t was cut there, maybe inside a character: it names no class.
  const bool wholeClassName = std::strlen(className) < sizeof(io_name_t) - 1;
  if (wholeClassName && walk.matched++ < kMatchedEntries) MatchServices(className, walk);
}

// Pushes the children of `entry` in `plane`, each a handle the caller owns, onto `pending`.
void PushChildren(io_registry_entry_t entry, const char* plane, std::vector<io_registry_entry_t>& pending, Walk& walk) {
  io_iterator_t children = IO_OBJECT_NULL;
  Require(IORegistryEntryGetChildIterator(entry, plane, &children) == KERN_SUCCESS, "an entry's children can be read", walk);
  while (io_registry_entry_t child = IOIteratorNext(children)) pending.push_back(child);
  IOObjectRelease(children);
}

// Walks `plane` from the root, each entry once however many parents it has.
void WalkPlane(const char* plane, Walk& walk) {
  std::vector<io_registry_entry_t> pending{IORegistryGetRootEntry(kIOMasterPortDefault)};
  Require(pending.back() != IO_OBJECT_NULL, "an installed registry has a root", walk);
  std::unordered_set<uint32_t> visited;
  while (!pending.empty()) {
    const io_registry_entry_t entry = pending.back();
    pending.pop_back();
    if (visited.insert(iokit::EntryOfHandle(entry).index).second) {
      ReadEntry(entry, plane, walk);
      PushChildren(entry, plane, pending, walk);
    }
    IOObjectRelease(entry);
  }
}

}  // namespace

void WalkInstalledRegistry(const std::string& trace) {
  Walk walk{trace};
  for (const std::string& plane : iokit::PlaneNames()) {
    // The I/O Kit calls take a plane as an io_name_t: a longer name cannot be asked for.
    if (plane.size() < sizeof(io_name_t)) WalkPlane(plane.c_str(), walk);
  }
}

}  // namespace kzr::fuzz
