// What the snapshot tests share: the fixture, the temporary folder and the two plane walks.
#include "snapshot_fixture.h"

#include <CoreFoundation/CoreFoundation.h>
#include <IOKit/IOKitLib.h>
#include <IOKitStandIn.h>

#include "platform/iokit_path_form.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <unistd.h>

namespace kzr::snapshot_test {

namespace {

// Gives "" when the entry has no path in the plane. The length counts UTF-16 units and UTF-8 needs
// at most three bytes for one, so four per unit plus one for the terminator is always enough: 10
// units get 41 bytes.
std::string PathOf(io_registry_entry_t entry, const char* plane) {
  CFStringRef path = IORegistryEntryCopyPath(entry, plane);
  if (!path) return "";
  std::string text(static_cast<size_t>(4 * CFStringGetLength(path) + 1), '\0');
  CFStringGetCString(path, text.data(), static_cast<CFIndex>(text.size()), kCFStringEncodingUTF8);
  CFRelease(path);
  // Cuts the zero fill behind the text; without this the string would keep its trailing NULs and
  // equal no expected path.
  text.resize(text.find('\0'));
  return text;
}

// Calls `visit` with each entry the iterator gives and releases entries and iterator.
void ForEachOf(io_iterator_t iterator, const std::function<void(io_registry_entry_t)>& visit) {
  // An entry is released as soon as `visit` returns, so a visitor must not release it, and must
  // retain it to keep it longer.
  for (io_registry_entry_t entry = IOIteratorNext(iterator); entry != 0; entry = IOIteratorNext(iterator)) {
    visit(entry);
    IOObjectRelease(entry);
  }
  IOObjectRelease(iterator);
}

// A failing call counts as no parents, which WalkEntry treats like a single parent.
size_t ParentCount(io_registry_entry_t entry, const char* plane) {
  io_iterator_t parents = 0;
  size_t count = 0;
  if (IORegistryEntryGetParentIterator(entry, plane, &parents) == 0) ForEachOf(parents, [&count](io_registry_entry_t) { ++count; });
  return count;
}

// "IOService:/a/b@1" gives "b@1" and "IOService:/" gives "". Without a slash, rfind gives npos,
// which plus 1 wraps to 0, so the whole text comes back.
std::string LastComponent(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// A name as an io_name_t buffer holds it: at most 127 bytes.
std::string AsNameBuffer(const std::string& name) { return name.substr(0, sizeof(io_name_t) - 1); }

// `soleRoute`: no entry from the root down to this one has several parents.
void WalkEntry(io_registry_entry_t entry, const char* plane, int depth, bool soleRoute, std::vector<WalkedEntry>& out) {
  io_name_t name = {}, className = {};
  IORegistryEntryGetNameInPlane(entry, plane, name);
  IOObjectGetClass(entry, className);
  // The entry is kept by index because the recursion below appends to `out`, which may move its
  // elements and would leave a reference dangling.
  const size_t at = out.size();
  out.push_back(WalkedEntry{depth, name, className, PathOf(entry, plane), 0});
  // Once false it stays false for the whole subtree: below an entry with two parents the
  // registry's path follows the first one, even when the walk came through the second.
  soleRoute = soleRoute && ParentCount(entry, plane) <= 1;
  if (!soleRoute) out[at].path = LastComponent(out[at].path);
  io_iterator_t children = 0;
  if (IORegistryEntryGetChildIterator(entry, plane, &children) != 0) return;
  ForEachOf(children, [&](io_registry_entry_t child) {
    ++out[at].childCount;
    WalkEntry(child, plane, depth + 1, soleRoute, out);
  });
}

// What the model's walk of one plane keeps while it descends.
struct ModelWalk {
  // Held by reference, so the model must outlive the walk.
  const snapshot::RegistryModel& model;
  snapshot::PlaneIndex plane;
  // Indexed by entry: how often it appears as a child in this plane. Filled before the descent
  // starts, since each step reads it.
  std::vector<size_t> parentCounts;
  std::vector<std::string> route;  // the path components from the root's child down
  bool belowFirstChild = false;    // the route starts at the root's first child in the plane
  std::vector<WalkedEntry> out;
};

// The model's walk, with the path built along the route taken.
void WalkModelEntry(ModelWalk& walk, snapshot::EntryIndex entry, int depth, bool soleRoute) {
  const snapshot::RegistryModel& model = walk.model;
  const snapshot::PlanePlace* place = model.FindPlace(entry, walk.plane);
  // The root adds no component, so the push and the pop at the end both depend on the same depth
  // test; `route` is then back as the caller left it.
  if (depth > 0) walk.route.push_back(iokit::testing::PathComponent(model.NameInPlane(entry, walk.plane), place ? place->location : ""));
  const std::string path = iokit::testing::PathAlong(model.planes[walk.plane], walk.route, walk.belowFirstChild);
  soleRoute = soleRoute && walk.parentCounts[entry] <= 1;
  // Names are cut as WalkRegistry receives them through io_name_t, or a longer name would differ
  // between the two listings. The path is not cut.
  walk.out.push_back(WalkedEntry{depth, AsNameBuffer(model.NameInPlane(entry, walk.plane)), AsNameBuffer(model.ClassOf(entry)),
                                 soleRoute ? path : LastComponent(path), place ? place->children.size() : 0});
  for (size_t i = 0; place && i < place->children.size(); ++i) {
    // Set only at the root, before each child's descent, so the flag holds for that child's whole
    // subtree: true under the first child, false under the second and later ones.
    if (depth == 0) walk.belowFirstChild = i == 0;
    WalkModelEntry(walk, place->children[i], depth + 1, soleRoute);
  }
  if (depth > 0) walk.route.pop_back();
}

}  // namespace

// GoogleTest finds this by argument-dependent lookup and prints differing walks with it.
void PrintTo(const WalkedEntry& entry, std::ostream* out) {
  *out << "{depth " << entry.depth << ", \"" << entry.name << "\", " << entry.className << ", " << entry.path << ", "
       << entry.childCount << " children}";
}

std::vector<WalkedEntry> WalkRegistry(const std::string& plane) {
  std::vector<WalkedEntry> out;
  const io_registry_entry_t root = IORegistryGetRootEntry(kIOMasterPortDefault);
  if (root == 0) return out;
  WalkEntry(root, plane.c_str(), 0, true, out);
  IOObjectRelease(root);
  return out;
}

// An empty model or an unknown plane gives an empty listing. No visited set is kept, so an entry
// with two parents is listed twice with its subtree, and the plane must be free of cycles.
std::vector<WalkedEntry> WalkModel(const snapshot::RegistryModel& model, const std::string& plane) {
  std::vector<WalkedEntry> out;
  const auto found = std::find(model.planes.begin(), model.planes.end(), plane);
  if (model.entries.empty() || found == model.planes.end()) return out;
  ModelWalk walk{model, static_cast<snapshot::PlaneIndex>(found - model.planes.begin()),
                 std::vector<size_t>(model.entries.size()), {}, false, {}};
  for (snapshot::EntryIndex i = 0; i < model.entries.size(); ++i) {
    if (const snapshot::PlanePlace* place = model.FindPlace(i, walk.plane)) {
      for (snapshot::EntryIndex child : place->children) ++walk.parentCounts[child];
    }
  }
  WalkModelEntry(walk, model.root, 0, true);
  // A member is not moved implicitly on return; without std::move the listing would be copied.
  return std::move(walk.out);
}

std::vector<snapshot::EntryIndex> EntriesInWalk(const snapshot::RegistryModel& model, const std::string& plane) {
  std::vector<snapshot::EntryIndex> entries;
  const auto found = std::find(model.planes.begin(), model.planes.end(), plane);
  if (model.entries.empty() || found == model.planes.end()) return entries;
  const auto index = static_cast<snapshot::PlaneIndex>(found - model.planes.begin());
  std::vector<snapshot::EntryIndex> pending = {model.root};
  while (!pending.empty()) {
    entries.push_back(pending.back());
    pending.pop_back();
    const snapshot::PlanePlace* place = model.FindPlace(entries.back(), index);
    // Pushed in reverse so that the first child is popped first: children A, B go on as B, A, and
    // A's whole subtree comes out before B.
    if (place) pending.insert(pending.end(), place->children.rbegin(), place->children.rend());
  }
  return entries;
}

// Counts by entry id, so a second route to an entry adds nothing and its subtree is not walked
// again. With A and B under the root and C under both, this gives 4 where WalkRegistry lists 5.
size_t CountEntriesInPlane(const std::string& plane) {
  std::set<uint64_t> seen;
  // A std::function rather than `auto`, so that the lambda can name itself through its capture.
  std::function<void(io_registry_entry_t)> visit = [&](io_registry_entry_t entry) {
    if (!seen.insert(kzr::iokit::EntryId(kzr::iokit::EntryOfHandle(entry))).second) return;
    io_iterator_t children = 0;
    if (IORegistryEntryGetChildIterator(entry, plane.c_str(), &children) == 0) ForEachOf(children, visit);
  };
  const io_registry_entry_t root = IORegistryGetRootEntry(kIOMasterPortDefault);
  if (root != 0) visit(root);
  IOObjectRelease(root);
  return seen.size();
}

std::vector<std::string> MatchingClassNames(const std::string& className) {
  std::vector<std::string> names;
  io_iterator_t services = 0;
  // The call consumes the matching dictionary, so it is not released here.
  if (IOServiceGetMatchingServices(kIOMasterPortDefault, IOServiceMatching(className.c_str()), &services) != 0) return names;
  ForEachOf(services, [&names](io_registry_entry_t service) {
    io_name_t name = {};
    // The service's own class, which may be a subclass of `className`; several services of one
    // class give its name several times.
    IOObjectGetClass(service, name);
    names.push_back(name);
  });
  return names;
}

std::vector<size_t> PropertyCounts(const std::string& className) {
  std::vector<size_t> counts;
  io_iterator_t services = 0;
  if (IOServiceGetMatchingServices(kIOMasterPortDefault, IOServiceMatching(className.c_str()), &services) != 0) return counts;
  ForEachOf(services, [&counts](io_registry_entry_t service) {
    CFMutableDictionaryRef properties = nullptr;
    // A service whose properties can't be read is left out, so the result may be shorter than that
    // of MatchingClassNames.
    if (IORegistryEntryCreateCFProperties(service, &properties, kCFAllocatorDefault, 0) != 0) return;
    counts.push_back(static_cast<size_t>(CFDictionaryGetCount(properties)));
    // The caller owns the created dictionary; keeping it would leave a reference outstanding when
    // the test ends.
    CFRelease(properties);
  });
  return counts;
}

void SnapshotTest::SetUp() {
  kzr::iokit::ResetRegistry();
  BalancedBooksTest::SetUp();
  std::string pattern = (std::filesystem::temp_directory_path() / "kzr-snapshot-XXXXXX").string();
  // mkdtemp replaces the X's in place, so `pattern` holds the real folder name only after this
  // call.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  folder_ = pattern;
}

void SnapshotTest::TearDown() {
  // Must come before the base class's TearDown, or values still installed in the registry would
  // count as unreleased.
  kzr::iokit::ResetRegistry();
  std::filesystem::remove_all(folder_);
  BalancedBooksTest::TearDown();
}

std::string SnapshotTest::WriteTempFile(const std::string& name, const std::string& bytes) {
  const std::string path = TempPath(name);
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before a test reads it.
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

// The folder is optional: tests take "" as the sign to skip.
std::string RegistryDumpsFolder() {
  const std::string folder = std::string(KZR_SHARED_DIR) + "/registry-dumps";
  return std::filesystem::is_directory(folder) ? folder : "";
}

std::string QuirkyDumpsFolder() {
  const std::string folder = std::string(KZR_SHARED_DIR) + "/registry-dumps-quirks";
  return std::filesystem::is_directory(folder) ? folder : "";
}

// Unlike the two folders above, the path is returned without a look at whether it exists.
std::string SampleSnapshotPath() { return std::string(KZR_SOURCE_DIR) + "/fixtures/sample-mac.ioreg"; }

}  // namespace kzr::snapshot_test
