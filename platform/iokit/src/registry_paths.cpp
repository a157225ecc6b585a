// Building registry paths along first parents.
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

}  // namespace

bool BuildPath(const Registry& registry, uint32_t entry, StringId plane, std::string* path) {
  std::vector<uint32_t> chain;
  if (!ChainToRoot(registry, entry, plane, &chain)) return false;
  *path = registry.strings.Text(plane);
  path->append(":/");
  for (auto step = chain.rbegin(); step != chain.rend(); ++step) {
    if (step != chain.rbegin()) path->push_back('/');
    AppendComponent(registry, *step, plane, path);
  }
  return true;
}

}  // namespace kzr::iokit
