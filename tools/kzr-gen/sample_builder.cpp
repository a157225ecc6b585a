// A small vocabulary for describing a registry by hand.
#include "sample_builder.h"

#include <stdexcept>

namespace kzr::gen {

namespace {

// The root gets this id and each later entry the next one, so ids follow the order in which
// entries are described.
constexpr uint64_t kFirstId = 0x100000100ull;

}  // namespace

// The superclasses must be recorded before the root is made, because Detached resolves the class
// chain at once. The root is the first entry and so has index 0, which SetCounts relies on to
// replace its computed retain count with 9.
SampleBuilder::SampleBuilder(const std::vector<ClassDeclaration>& classes) : nextId_(kFirstId) {
  for (const ClassDeclaration& declaration : classes) superclassOf_[declaration.name] = declaration.superclass;
  for (const char* plane : {"IOService", "IODeviceTree", "IOPower", "IOUSB"}) model_.PlaneNamed(plane);
  Detached("IORegistryEntry", "Root");
  SetCounts(0, 9, 0);
}

// Lists the class itself first and ends at the class whose superclass is empty. The size limit
// stops declarations that form a cycle, which would otherwise loop forever.
std::vector<std::string> SampleBuilder::ChainOf(const std::string& className) const {
  std::vector<std::string> chain;
  for (std::string name = className; !name.empty();) {
    const auto found = superclassOf_.find(name);
    if (found == superclassOf_.end() || chain.size() > 32) throw std::logic_error("undeclared class " + name);
    chain.push_back(name);
    name = found->second;
  }
  return chain;
}

// The entry belongs to no plane until Attach places it. Its retain count is derived from the id,
// so it varies from 2 to 8 yet is the same on each run: id 0x100000101 leaves 2 when divided by 7
// and gets 4.
EntryIndex SampleBuilder::Detached(const std::string& className, const std::string& name, PropertyDictionary properties) {
  snapshot::ModelEntry entry;
  entry.id = nextId_++;
  entry.classChain = model_.InternClassChain(ChainOf(className));
  entry.name = name;
  entry.properties = PropertyValue(std::move(properties));
  entry.retainCount = 2 + static_cast<uint32_t>(entry.id % 7);
  model_.entries.push_back(std::move(entry));
  return static_cast<EntryIndex>(model_.entries.size() - 1);
}

EntryIndex SampleBuilder::Add(EntryIndex parent, const std::string& className, const std::string& name,
                              const std::string& location, PropertyDictionary properties) {
  const EntryIndex entry = Detached(className, name, std::move(properties));
  Attach(parent, entry, "IOService", location);
  return entry;
}

// Children keep the order of the calls. An empty location leaves the child's location in that
// plane as it was.
void SampleBuilder::Attach(EntryIndex parent, EntryIndex child, const std::string& plane, const std::string& location) {
  const snapshot::PlaneIndex index = model_.PlaneNamed(plane);
  model_.PlaceOf(parent, index).children.push_back(child);
  if (!location.empty()) model_.PlaceOf(child, index).location = location;
}

// Sets the name for this one plane; the entry's own name stays unchanged.
void SampleBuilder::Rename(EntryIndex entry, const std::string& plane, const std::string& name) {
  snapshot::PlanePlace& place = model_.PlaceOf(entry, model_.PlaneNamed(plane));
  place.hasName = true;
  place.name = name;
}

void SampleBuilder::SetCounts(EntryIndex entry, uint32_t retainCount, uint32_t busyState) {
  model_.entries[entry].retainCount = retainCount;
  model_.entries[entry].busyState = busyState;
}

// The dereference relies on Detached having stored a dictionary, even an empty one. Members are
// appended without a search for an equal key, so a repeated key is held twice.
void SampleBuilder::AddProperties(EntryIndex entry, PropertyDictionary properties) {
  auto& members = *model_.entries[entry].properties.As<PropertyDictionary>();
  for (auto& member : properties) members.push_back(std::move(member));
}

PropertyValue Text(const std::string& text) { return PropertyValue(text); }
// The parameter type settles the kind of value: a literal 1 arrives as an integer, not as a
// boolean or a real.
PropertyValue Integer(int64_t value) { return PropertyValue(value); }
PropertyValue Real(double value) { return PropertyValue(value); }
PropertyValue Boolean(bool value) { return PropertyValue(value); }
PropertyValue Bytes(std::initializer_list<uint8_t> bytes) { return PropertyValue(snapshot::PropertyData{std::vector<uint8_t>(bytes)}); }
PropertyValue DateOf(double secondsSince2001) { return PropertyValue(snapshot::PropertyDate{secondsSince2001}); }
PropertyValue List(std::initializer_list<PropertyValue> elements) { return PropertyValue(snapshot::PropertyArray(elements)); }
PropertyValue Dictionary(PropertyDictionary members) { return PropertyValue(std::move(members)); }

}  // namespace kzr::gen
