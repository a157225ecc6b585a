// A small vocabulary for describing a registry by hand: entries of declared classes added
// under their IOService parent, links and names in further planes, and property values.
#ifndef KZR_GEN_SAMPLE_BUILDER_H
#define KZR_GEN_SAMPLE_BUILDER_H

#include <snapshot/registry_model.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kzr::gen {

using snapshot::EntryIndex;
using snapshot::PropertyDictionary;
using snapshot::PropertyValue;

// One class and its superclass ("" for a root class).
struct ClassDeclaration {
  const char* name;
  const char* superclass;
};

class SampleBuilder {
 public:
  // The registry root ("Root", "IORegistryEntry") in the planes IOService, IODeviceTree, IOPower
  // and IOUSB; every class named later must be declared in `classes`.
  explicit SampleBuilder(const std::vector<ClassDeclaration>& classes);

  EntryIndex Root() const { return 0; }
  // A new entry, child of `parent` in IOService (at `location`, when given).
  EntryIndex Add(EntryIndex parent, const std::string& className, const std::string& name, const std::string& location = {},
                 PropertyDictionary properties = {});
  // A new entry in no plane yet.
  EntryIndex Detached(const std::string& className, const std::string& name, PropertyDictionary properties = {});
  // Makes `child` a child of `parent` in `plane` (at `location`, when given).
  void Attach(EntryIndex parent, EntryIndex child, const std::string& plane, const std::string& location = {});
  void Rename(EntryIndex entry, const std::string& plane, const std::string& name);
  void SetCounts(EntryIndex entry, uint32_t retainCount, uint32_t busyState);
  void AddProperties(EntryIndex entry, PropertyDictionary properties);

  snapshot::RegistryModel Finish() { return std::move(model_); }

 private:
  std::vector<std::string> ChainOf(const std::string& className) const;

  snapshot::RegistryModel model_;
  std::unordered_map<std::string, std::string> superclassOf_;
  uint64_t nextId_;
};

// Property values, for descriptions that read like the property lists they make.
PropertyValue Text(const std::string& text);
PropertyValue Integer(int64_t value);
PropertyValue Real(double value);
PropertyValue Boolean(bool value);
PropertyValue Bytes(std::initializer_list<uint8_t> bytes);
PropertyValue DateOf(double secondsSince2001);
PropertyValue List(std::initializer_list<PropertyValue> elements);
PropertyValue Dictionary(PropertyDictionary members);

}  // namespace kzr::gen

#endif
