// Building registry paths along first parents. As in I/O Kit, a plane's paths start below the
// root's first child in that plane: "IOService:/AppleACPIPlatformExpert/PCI0@0" names a grandchild
// of the root, and both the root and its first child have the path "IOService:/".
#include "registry_paths.h"

#include <vector>

namespace kzr::iokit {
namespace {

// The entries from `entry` up to (not including) the root, or false when the chain breaks off
// or loops (it can never be longer than the registry).
bool ChainToRoot(const Registry& registry, uint32_t entry, StringId plane, std::vector<uint32_t>* chain) {
  for (uint32_t current = entry; current != kRootEntry;) {
    if (chain->size() >= registry.EntryCount()) return false;
    const PlaneLinks* links = registry.FindLinks(current, plane);
    if (!links || links->parents.empty()) return false;
    chain->push_back(current);
    current = links->parents.front();
  }
  return true;
}

void AppendComponent(const Registry& registry, uint32_t entry, StringId plane, std::string* path) {
  path->append(registry.NameInPlane(entry, plane));
  const PlaneLinks* links = registry.FindLinks(entry, plane);
  if (links && links->location != kEmptyString) {
    path->push_back('@');
    path->append(registry.strings.Text(links->location));
  }
}

// The entry a plane's paths start from: the root's first child in the plane ("IOService:/" names
// it, and its own name appears in no path), or the root itself when it has no child there.
uint32_t PlaneRoot(const Registry& registry, StringId plane) {
  const PlaneLinks* links = registry.FindLinks(kRootEntry, plane);
  return links && !links->children.empty() ? links->children.front() : kRootEntry;
}

}  // namespace

bool BuildPath(const Registry& registry, uint32_t entry, StringId plane, std::string* path) {
  std::vector<uint32_t> chain;
  if (!ChainToRoot(registry, entry, plane, &chain)) return false;
  if (!chain.empty() && chain.back() == PlaneRoot(registry, plane)) chain.pop_back();
  *path = registry.strings.Text(plane);
  path->append(":/");
  for (auto step = chain.rbegin(); step != chain.rend(); ++step) {
    if (step != chain.rbegin()) path->push_back('/');
    AppendComponent(registry, *step, plane, path);
  }
  return true;
}

}  // namespace kzr::iokit
