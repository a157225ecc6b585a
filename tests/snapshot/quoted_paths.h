// Registry paths that a snapshot quotes in its own property values (a framebuffer's
// "IOService:/AppleACPIPlatformExpert/PCI0@0/..."), and the entries of the snapshot that such a
// path names, found from the names, locations and parents that the snapshot gives each entry,
// without building any path.
#ifndef KZR_TESTS_SNAPSHOT_QUOTED_PATHS_H
#define KZR_TESTS_SNAPSHOT_QUOTED_PATHS_H

#include <snapshot/registry_model.h>

#include <string>
#include <vector>

namespace kzr::snapshot_test {

struct QuotedPath {
  snapshot::PlaneIndex plane = 0;
  std::string path;  // the whole value, "Plane:/component/..."
};

// Every distinct text value in the model's properties, nested arrays and dictionaries included,
// that starts with one of the model's planes and ":/"; in the order of the text.
std::vector<QuotedPath> QuotedPaths(const snapshot::RegistryModel& model);

// The entries whose own component and those of entries on a route up through their parents in
// the plane are the path's components, exactly ("name" or "name@location", split at "/"), the
// last one the entry's own. Where the route ends above the first component is left open. A path
// without components names none.
std::vector<snapshot::EntryIndex> EntriesNamedBy(const snapshot::RegistryModel& model, const QuotedPath& quoted);

}  // namespace kzr::snapshot_test

#endif
