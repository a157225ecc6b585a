// Filling the I/O Kit stand-in from a snapshot model, and loading snapshot files into it.
#include <snapshot/registry_installer.h>

#include <snapshot/cf_property_values.h>
#include <snapshot/snapshot_loader.h>

#include <IOKitStandIn.h>

namespace kzr::snapshot {

namespace {

using kzr::iokit::EntryRef;

// Declares each class chain once, so that entries need only their own class.
void DeclareClassChains(const RegistryModel& model) {
  for (const std::vector<std::string>& chain : model.classChains) {
    // Chains run from the most derived class to the base: {"C", "B", "A"} declares C under B and B
    // under A. Writing the bound as `i + 1` lets empty and single-class chains declare nothing.
    for (size_t i = 0; i + 1 < chain.size(); ++i) kzr::iokit::DeclareClass(chain[i].c_str(), chain[i + 1].c_str());
  }
}

std::vector<EntryRef> AddEntries(const RegistryModel& model) {
  // The refs run parallel to `model.entries`, so a child index in the model finds its registry
  // entry directly.
  std::vector<EntryRef> refs(model.entries.size());
  for (EntryIndex i = 0; i < model.entries.size(); ++i) {
    const ModelEntry& entry = model.entries[i];
    if (i == model.root) {
      // The registry has its own root, so that one is given the model's class and name instead of
      // a second being added. The root's ID is not passed on.
      refs[i] = kzr::iokit::RootEntry();
      kzr::iokit::SetClassChain(refs[i], {model.ClassOf(i)});
      kzr::iokit::SetNameInPlane(refs[i], nullptr, entry.name.c_str());
    } else {
      refs[i] = kzr::iokit::AddEntry(model.ClassOf(i).c_str(), entry.name.c_str(), entry.id);
    }
  }
  return refs;
}

void InstallPlaces(const RegistryModel& model, const std::vector<EntryRef>& refs, EntryIndex index) {
  for (const PlanePlace& place : model.entries[index].places) {
    const char* plane = model.planes[place.plane].c_str();
    if (place.hasName) kzr::iokit::SetNameInPlane(refs[index], plane, place.name.c_str());
    if (!place.location.empty()) kzr::iokit::SetLocationInPlane(refs[index], plane, place.location.c_str());
    for (EntryIndex child : place.children) kzr::iokit::AttachChild(refs[index], refs[child], plane);
  }
}

// Hands the entry's properties to the registry (which retains what it keeps) and frees them
// from the model.
void InstallProperties(ModelEntry& entry, EntryRef ref) {
  const auto& properties = *entry.properties.As<PropertyDictionary>();
  if (!properties.empty()) {
    CFDictionaryRef dictionary = CreateCFDictionary(properties);
    kzr::iokit::SetProperties(ref, dictionary);
    CFRelease(dictionary);
  }
  // Dropping each entry's properties once they are handed over keeps the model and the registry
  // from both holding the full set. It also means that a model can be installed only once.
  entry.properties = PropertyValue();
}

}  // namespace

void InstallRegistry(RegistryModel& model) {
  // The reset comes before the test for entries, so an empty model leaves a cleared registry.
  kzr::iokit::ResetRegistry();
  if (model.entries.empty()) return;
  DeclareClassChains(model);
  // All entries must exist before any places are installed, because a child may have a higher
  // index than its parent.
  const std::vector<EntryRef> refs = AddEntries(model);
  for (EntryIndex i = 0; i < model.entries.size(); ++i) {
    ModelEntry& entry = model.entries[i];
    InstallPlaces(model, refs, i);
    kzr::iokit::SetBusyState(refs[i], entry.busyState);
    kzr::iokit::SetRetainCount(refs[i], entry.retainCount);
    InstallProperties(entry, refs[i]);
  }
}

std::optional<std::string> LoadSnapshots(const std::vector<SnapshotSource>& sources, std::vector<std::string>* warnings,
                                         std::vector<SnapshotForm>* forms) {
  RegistryModel model;
  if (auto error = ReadSnapshots(sources, model, warnings, forms)) return error;
  InstallRegistry(model);
  return std::nullopt;
}

}  // namespace kzr::snapshot
