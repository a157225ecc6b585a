// The control side that builds the registry: entries, classes, links, names, locations and the
// values that the I/O Kit calls report.
#include <IOKitStandIn.h>

#include "call_book.h"
#include "cf_values.h"
#include "registry.h"

namespace kzr::iokit {
namespace {

// The entry a ref names, or null for a stale or invalid ref.
Entry* EntryOf(EntryRef ref) {
  // The pointer leads into the registry's entry vector, so it holds only until the next AddEntry
  // or reset; keep the ref, not the pointer.
  return TheRegistry().EntryOf(ref.index, ref.generation);
}

EntryRef RefOf(uint32_t position) {
  return position == kNoEntry ? EntryRef{} : EntryRef{position, TheRegistry().Generation()};
}

// The properties of the entry, made empty when it has none yet; null when none can be made.
CFMutableDictionaryRef PropertiesOf(Entry* entry) {
  if (!entry->properties) entry->properties = NewPropertyDictionary();
  return entry->properties;
}

}  // namespace

void ResetRegistry() {
  TheRegistry().Reset();
  ClearFaults();
  ForgetCalls();
  StopCallLog();
}

EntryRef RootEntry() {
  return RefOf(kRootEntry);
}

// An `entryId` of 0 asks for the next free ID. The new entry has no links in any plane until
// AttachChild is called.
EntryRef AddEntry(const char* className, const char* name, uint64_t entryId) {
  return RefOf(TheRegistry().AddEntry(ViewOf(className), ViewOf(name), entryId));
}

bool DeclareClass(const char* className, const char* superclassName) {
  if (ViewOf(className).empty()) return false;
  Registry& registry = TheRegistry();
  StringId superclass = registry.strings.Intern(ViewOf(superclassName));
  return registry.classes.Declare(registry.strings.Intern(ViewOf(className)), superclass);
}

void SetClassChain(EntryRef ref, const std::vector<std::string>& chainMostDerivedFirst) {
  Entry* entry = EntryOf(ref);
  if (!entry || chainMostDerivedFirst.empty()) return;
  // With the chain {"C", "B", "A"} the entry gets class C, then the loop declares C under B and B
  // under A. A chain of one name declares nothing. The declarations hold for the whole registry,
  // not just for this entry.
  entry->className = TheRegistry().strings.Intern(chainMostDerivedFirst.front());
  for (size_t position = 1; position < chainMostDerivedFirst.size(); ++position) {
    DeclareClass(chainMostDerivedFirst[position - 1].c_str(), chainMostDerivedFirst[position].c_str());
  }
}

void AttachChild(EntryRef parent, EntryRef child, const char* plane) {
  if (!EntryOf(parent) || !EntryOf(child) || ViewOf(plane).empty()) return;
  Registry& registry = TheRegistry();
  // The result is dropped: a repeated link, a self-link or the root as child adds no link. The
  // plane is registered even then, since that happens before Attach runs.
  registry.Attach(parent.index, child.index, registry.RegisterPlane(plane));
}

void SetNameInPlane(EntryRef ref, const char* plane, const char* name) {
  Entry* entry = EntryOf(ref);
  if (!entry) return;
  if (ViewOf(plane).empty()) {
    entry->name = ViewOf(name);
    return;
  }
  Registry& registry = TheRegistry();
  // This may create the entry's record for the plane, but with no parents, so naming an entry does
  // not give it a path there.
  registry.LinksFor(ref.index, registry.RegisterPlane(plane)).name = registry.strings.Intern(ViewOf(name));
}

void SetLocationInPlane(EntryRef ref, const char* plane, const char* location) {
  if (!EntryOf(ref) || ViewOf(plane).empty()) return;
  Registry& registry = TheRegistry();
  registry.LinksFor(ref.index, registry.RegisterPlane(plane)).location = registry.strings.Intern(ViewOf(location));
}

void SetProperty(EntryRef ref, CFStringRef key, CFTypeRef value) {
  Entry* entry = EntryOf(ref);
  if (!entry || !key || !value) return;
  CFMutableDictionaryRef properties = PropertiesOf(entry);
  if (properties) CFDictionarySetValue(properties, key, value);
}

void SetProperties(EntryRef ref, CFDictionaryRef properties) {
  Entry* entry = EntryOf(ref);
  if (!entry) return;
  if (entry->properties) CFRelease(entry->properties);
  // The caller keeps its own dictionary. The copy is shallow: later changes to the caller's keys
  // do not show here, but the values are shared.
  entry->properties = properties ? CFDictionaryCreateMutableCopy(nullptr, 0, properties) : nullptr;
}

void SetBusyState(EntryRef ref, uint32_t busyState) {
  if (Entry* entry = EntryOf(ref)) entry->busyState = busyState;
}

void SetRetainCount(EntryRef ref, uint32_t retainCount) {
  if (Entry* entry = EntryOf(ref)) entry->retainCount = retainCount;
}

EntryRef FindEntry(uint64_t entryId) {
  return RefOf(TheRegistry().FindEntry(entryId));
}

uint64_t EntryId(EntryRef ref) {
  const Entry* entry = EntryOf(ref);
  // 0 can only mean a stale or invalid ref, because AddEntry replaces an ID of 0.
  return entry ? entry->id : 0;
}

size_t EntryCount() {
  return TheRegistry().EntryCount();
}

std::vector<std::string> PlaneNames() {
  const Registry& registry = TheRegistry();
  std::vector<std::string> names;
  for (StringId plane : registry.Planes()) names.push_back(registry.strings.Text(plane));
  return names;
}

}  // namespace kzr::iokit
