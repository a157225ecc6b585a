// Synthetic registries of any size and shape.
#include <snapshot/synthetic_registry.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <utility>

namespace kzr::snapshot {

namespace {

// Builds a registry model from a shape in two steps. TreeShaper first lays out the links alone, in
// parallel vectors indexed by entry; MakeSyntheticRegistry then walks the same indexes and gives
// each entry its class, name, properties and place in the service plane. A parent's index is lower
// than its children's, entry 0 being the root. Values come from indexes and counters, with nothing
// random, so equal shapes give equal registries.
constexpr uint64_t kFirstId = 0x100000000ull;
const char* const kStatisticsKeys[] = {"Bytes (Read)", "Bytes (Write)", "Errors (Read)", "Errors (Write)",
                                       "Latency Time (Read)", "Latency Time (Write)", "Operations (Read)",
                                       "Operations (Write)", "Retries (Read)", "Retries (Write)",
                                       "Total Time (Read)", "Total Time (Write)"};

// The tree's links only: each entry's parent and depth.
class TreeShaper {
 public:
  // The vectors start with the root: entry 0, its own parent, at depth 0. The shape is kept by
  // reference and must outlive the shaper.
  explicit TreeShaper(const RegistryShape& shape) : shape_(shape), parent_(1, 0), depth_(1, 0), children_(1, 0) {}

  // Fills the tree breadth-first, up to fanOut children per entry. With 7 entries, fanOut 2 and no
  // depth limit, entries 1 and 2 go under 0, 3 and 4 under 1, 5 and 6 under 2.
  void Build() {
    // The root exists even for a shape of 0 entries; a depth of 0 means no limit.
    const uint32_t total = std::max<uint32_t>(shape_.entries, 1);
    const uint32_t maxDepth = shape_.depth == 0 ? UINT32_MAX : shape_.depth;
    // The hub is entry 1 and may take more children than fanOut allows. Neither it nor its
    // children enter the open list, so the breadth-first filling below does not add to them, but
    // the hub does count as one of the root's children.
    if (shape_.wideChildren > 0 && total > 1) {
      const EntryIndex hub = Add(0);
      while (parent_.size() < total && children_[hub] < shape_.wideChildren) Add(hub);
    }
    std::vector<EntryIndex> open = {0};  // entries that may take children, in breadth-first order
    size_t cursor = 0;
    while (parent_.size() < total) {
      while (cursor < open.size() && children_[open[cursor]] >= std::max<uint32_t>(shape_.fanOut, 1)) ++cursor;
      // Nothing is added to the open list from here on, so once the cursor reaches its end all
      // further entries go round robin.
      if (cursor == open.size()) {
        AddRoundRobin(maxDepth);
        continue;
      }
      const EntryIndex child = Add(open[cursor]);
      // Entries at the depth limit are not opened, which keeps this loop from growing the tree
      // deeper.
      if (depth_[child] < maxDepth) open.push_back(child);
    }
  }

  const std::vector<EntryIndex>& Parents() const { return parent_; }
  const std::vector<uint32_t>& ChildCounts() const { return children_; }

 private:
  // Appends to all three vectors at once, because one index must mean the same entry in each; the
  // new entry's index is returned.
  EntryIndex Add(EntryIndex parent) {
    parent_.push_back(parent);
    depth_.push_back(depth_[parent] + 1);
    children_.push_back(0);
    ++children_[parent];
    return static_cast<EntryIndex>(parent_.size() - 1);
  }

  // Past a full tree: the next entry goes to the next entry one level above the depth limit.
  void AddRoundRobin(uint32_t maxDepth) {
    // Collected once, on the first call: entries added later stand at the depth limit itself and
    // could not belong to the list. With depth 2 and fanOut 2 the tree is full at 7 entries and
    // the list is {1, 2}, so entry 7 goes under 1, 8 under 2 and 9 under 1 again.
    if (lastLevel_.empty()) {
      for (EntryIndex i = 0; i < depth_.size(); ++i) {
        if (depth_[i] + 1 == maxDepth) lastLevel_.push_back(i);
      }
    }
    Add(lastLevel_[roundRobin_++ % lastLevel_.size()]);
  }

  const RegistryShape& shape_;
  std::vector<EntryIndex> parent_;
  std::vector<uint32_t> depth_;
  std::vector<uint32_t> children_;
  std::vector<EntryIndex> lastLevel_;
  size_t roundRobin_ = 0;
};

PropertyValue StatisticsProperties() {
  PropertyDictionary statistics;
  for (const char* key : kStatisticsKeys) statistics.emplace_back(key, PropertyValue(int64_t{0}));
  return PropertyValue(PropertyDictionary{{"Statistics", PropertyValue(std::move(statistics))}});
}

// The mix of one run of sixteen added properties (the first eight hold every kind); a longer
// list repeats it with "-2", "-3", ... added to the keys.
enum class Kind { kText, kNumber, kData, kBoolean, kDictionary, kArray };
const std::pair<const char*, Kind> kPropertyMix[] = {
    {"IOProviderClass", Kind::kText},      {"IOUnit", Kind::kNumber},            {"reg", Kind::kData},
    {"model", Kind::kText},                {"IOProbeScore", Kind::kNumber},      {"IOPCIExpressCapable", Kind::kBoolean},
    {"IOPowerManagement", Kind::kDictionary}, {"IOCFPlugInTypes", Kind::kArray}, {"IOMatchCategory", Kind::kText},
    {"IOGeneralInterest", Kind::kNumber},  {"name", Kind::kText},              {"device-id", Kind::kNumber},
    {"IOUserClientClass", Kind::kText},    {"IOMaximumBlockCount", Kind::kNumber}, {"compatible", Kind::kData},
    {"IOBusyInterest", Kind::kBoolean}};

PropertyValue MixedValue(Kind kind, EntryIndex entry, uint32_t nth) {
  // Entry 2 with nth 3 gives 65. The factor keeps the numbers of different entries apart up to 31
  // properties each; beyond that they overlap, as entry 1 with nth 31 and entry 2 with nth 0 both
  // give 62.
  const int64_t number = static_cast<int64_t>(entry) * 31 + nth;
  switch (kind) {
    case Kind::kText: return PropertyValue("Synthetic value " + std::to_string(number));
    case Kind::kNumber: return PropertyValue(number);
    case Kind::kData: {
      PropertyData bytes;
      // Eight bytes, the lowest first: 65 becomes 41 00 00 00 00 00 00 00 in hex.
      for (int shift = 0; shift < 64; shift += 8) bytes.bytes.push_back(static_cast<uint8_t>(number >> shift));
      return PropertyValue(std::move(bytes));
    }
    case Kind::kBoolean: return PropertyValue(number % 2 == 0);
    case Kind::kDictionary:
      return PropertyValue(PropertyDictionary{{"CurrentPowerState", PropertyValue(number % 3)},
                                              {"MaxPowerState", PropertyValue(int64_t{2})}});
    case Kind::kArray: return PropertyValue(PropertyArray{PropertyValue(std::string("IOService")), PropertyValue(std::to_string(number))});
  }
  return PropertyValue();
}

// Adds `count` properties of the mix to `properties`.
void AddMixedProperties(PropertyDictionary& properties, EntryIndex entry, uint32_t count) {
  constexpr uint32_t kMixLength = std::size(kPropertyMix);
  for (uint32_t nth = 0; nth < count; ++nth) {
    const auto& [key, kind] = kPropertyMix[nth % kMixLength];
    // The suffix keeps keys distinct when the mix repeats: nth 1 is "IOUnit", nth 17 is "IOUnit-2"
    // and nth 33 is "IOUnit-3".
    std::string name = nth < kMixLength ? key : key + ("-" + std::to_string(nth / kMixLength + 1));
    properties.emplace_back(std::move(name), MixedValue(kind, entry, nth));
  }
}

std::string Hex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%x", value);
  return text;
}

}  // namespace

RegistryModel MakeSyntheticRegistry(const RegistryShape& shape) {
  TreeShaper shaper(shape);
  shaper.Build();
  RegistryModel model;
  const PlaneIndex service = model.PlaneNamed("IOService");
  const ClassChainIndex root = model.InternClassChain({"IORegistryEntry", "OSObject"});
  const ClassChainIndex bus = model.InternClassChain({"SyntheticBus", "IOService", "IORegistryEntry", "OSObject"});
  const ClassChainIndex device = model.InternClassChain({"SyntheticDevice", "IOService", "IORegistryEntry", "OSObject"});
  const ClassChainIndex storage = model.InternClassChain(
      {"SyntheticBlockStorageDriver", "IOBlockStorageDriver", "IOService", "IORegistryEntry", "OSObject"});
  const std::vector<EntryIndex>& parents = shaper.Parents();
  // All entries exist before the loop, so a child can be linked to its parent by index alone.
  model.entries.resize(parents.size());
  uint32_t leaves = 0;
  for (EntryIndex i = 0; i < parents.size(); ++i) {
    ModelEntry& entry = model.entries[i];
    entry.id = kFirstId + i;
    const bool leaf = shaper.ChildCounts()[i] == 0;
    // The && chain advances the counter only for leaves other than the root, so the 16th, 32nd and
    // so on of these become drives.
    const bool drive = i != 0 && leaf && leaves++ % 16 == 15;
    // Set before the name, which asks the model for this entry's class.
    entry.classChain = i == 0 ? root : drive ? storage : leaf ? device : bus;
    entry.name = i == 0 ? "Root" : (i == 1 && shape.wideChildren > 0) ? "WideHub" : model.ClassOf(i) + "-" + std::to_string(i);
    // Must come before the mix is added, since it replaces the whole dictionary.
    if (drive) entry.properties = StatisticsProperties();
    // The root gets no location and no mixed properties; its place is used only to hold its
    // children.
    if (i == 0) continue;
    AddMixedProperties(*entry.properties.As<PropertyDictionary>(), i, shape.properties);
    std::vector<EntryIndex>& siblings = model.PlaceOf(parents[i], service).children;
    // The location is the count of siblings placed so far, in hex, so it must be taken before the
    // push: the first child gets "0", the eleventh "a".
    model.PlaceOf(i, service).location = Hex(static_cast<uint32_t>(siblings.size()));
    siblings.push_back(i);
  }
  return model;
}

}  // namespace kzr::snapshot
