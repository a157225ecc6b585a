// The real saves of the shared folder read through the plug-in as host code reads them: the
// Properties of every entry of every plane, reached from Root(plane) through Children, equal the
// save's own property table converted by the plug-in's rules (a string up to its first U+0000
// and nil when that leaves nothing, an integer that fits 32 bits as an Integer and any other as
// an Int64, empty data as nil, a key given twice once, at its first place with its last value),
// and the books balance after the whole walk.
#include <snapshot/registry_installer.h>
#include <snapshot/snapshot_loader.h>

#include <cstdio>
#include <set>
#include <unordered_map>

#include "api/host.h"
#include "snapshot_fixture.h"
#include "support/host_value_text.h"
#include "support/real_saves.h"

namespace kzr::snapshot_test {
namespace {

using host::Host;
using host::ObjectRef;
using snapshot::PropertyValue;

std::string ExpectedText(const PropertyValue& value);

// The host text of a string: up to its first U+0000, nil when that is empty.
std::string StringText(const std::string& text) {
  const std::string kept = text.substr(0, text.find('\0'));
  return kept.empty() ? "nil" : "String \"" + kept + "\"";
}

std::string IntegerText(int64_t value) {
  return value >= INT32_MIN && value <= INT32_MAX ? "Integer " + std::to_string(value) : "Int64 " + std::to_string(value);
}

std::string DataText(const std::vector<uint8_t>& bytes) {
  if (bytes.empty()) return "nil";
  std::string text = "MemoryBlock ";
  char digits[3];
  for (uint8_t byte : bytes) {
    std::snprintf(digits, sizeof digits, "%02x", byte);
    text += digits;
  }
  return text;
}

// Pairs in order, a key met again replacing the value at the key's first place.
struct OrderedPairs {
  std::vector<std::pair<std::string, std::string>> pairs;
  std::unordered_map<std::string, size_t> places;
  void Put(const std::string& key, const std::string& value) {
    auto [place, isNew] = places.try_emplace(key, pairs.size());
    if (isNew) pairs.emplace_back(key, value);
    else pairs[place->second].second = value;
  }
};

// The dictionary as the CF dictionary holds it (keys as written), then as the host Dictionary
// holds it (keys as host values).
std::string DictionaryText(const snapshot::PropertyDictionary& dictionary) {
  OrderedPairs cf, host;
  for (const auto& [key, value] : dictionary) cf.Put(key, ExpectedText(value));
  for (const auto& [key, value] : cf.pairs) host.Put(StringText(key), value);
  std::string text;
  for (const auto& [key, value] : host.pairs) text += (text.empty() ? "" : ", ") + key + ": " + value;
  return "{" + text + "}";
}

std::string ExpectedText(const PropertyValue& value) {
  if (const auto* text = value.As<std::string>()) return StringText(*text);
  if (const auto* integer = value.As<int64_t>()) return IntegerText(*integer);
  if (const auto* real = value.As<double>()) return ScalarText(host::Value::Double(*real));
  if (const auto* boolean = value.As<bool>()) return *boolean ? "Boolean true" : "Boolean false";
  if (const auto* data = value.As<snapshot::PropertyData>()) return DataText(data->bytes);
  if (const auto* array = value.As<snapshot::PropertyArray>()) {
    std::string text;
    for (const PropertyValue& element : *array) text += (text.empty() ? "" : ", ") + ExpectedText(element);
    return "[" + text + "]";
  }
  if (const auto* dictionary = value.As<snapshot::PropertyDictionary>()) return DictionaryText(*dictionary);
  return "a date, which no save holds";
}

// What the walk of one plane found.
struct PlaneWalk {
  size_t entries = 0;
  std::vector<std::string> differing;  // "name: what host code got" for each entry that differs
};

// Compares the node's Properties with `entry`'s, then does the same for each child not met yet.
void WalkNode(Host& host, const ObjectRef& node, const snapshot::RegistryModel& model,
              const std::vector<std::string>& expected, snapshot::EntryIndex entry, snapshot::PlaneIndex plane,
              std::set<snapshot::EntryIndex>& met, PlaneWalk& walk) {
  ++walk.entries;
  host::Value properties = host.CallMethod(node, "Properties");
  const std::string got = properties.IsNil() ? "nil" : HostValueText(host, properties.object());
  if (got != expected[entry]) walk.differing.push_back(model.NameInPlane(entry, plane) + ": " + got);
  const snapshot::PlanePlace* place = model.FindPlace(entry, plane);
  const std::vector<snapshot::EntryIndex> none;
  const std::vector<snapshot::EntryIndex>& saved = place != nullptr ? place->children : none;
  const std::vector<ObjectRef> children = host.ArrayElements(host.CallMethod(node, "Children").object());
  if (children.size() != saved.size()) {
    walk.differing.push_back(model.NameInPlane(entry, plane) + ": the node's children are not the save's");
    return;
  }
  for (size_t i = 0; i < children.size(); ++i) {
    if (met.insert(saved[i]).second) WalkNode(host, children[i], model, expected, saved[i], plane, met, walk);
  }
}

class DumpPropertiesTest : public SnapshotTest, public testing::WithParamInterface<const char*> {};

TEST_P(DumpPropertiesTest, EveryEntrysPropertiesReachHostCodeAsTheSaveHoldsThem) {
  if (RegistryDumpsFolder().empty()) GTEST_SKIP() << "no shared registry dumps";
  const std::string path = RegistryDumpsFolder() + "/" + GetParam();
  snapshot::RegistryModel model;
  ASSERT_FALSE(snapshot::ReadSnapshots({{path, ""}}, model).has_value());
  std::vector<std::string> expected;
  for (const snapshot::ModelEntry& entry : model.entries) expected.push_back(ExpectedText(entry.properties));
  const snapshot::RegistryModel planes = model;
  snapshot::InstallRegistry(model);
  Host host({.version = 2019.1});
  for (snapshot::PlaneIndex plane = 0; plane < planes.planes.size(); ++plane) {
    SCOPED_TRACE(planes.planes[plane]);
    host::Value root = host.CallModule("IORegistryKZR", "Root", {host::Value::Text(planes.planes[plane])});
    ASSERT_FALSE(root.IsNil());
    std::set<snapshot::EntryIndex> met{planes.root};
    PlaneWalk walk;
    WalkNode(host, root.object(), planes, expected, planes.root, plane, met, walk);
    EXPECT_EQ(walk.entries, CountEntriesInPlane(planes.planes[plane]));
    EXPECT_TRUE(walk.differing.empty()) << walk.differing.size() << " entries differ, the first: " << walk.differing[0];
  }
}

const char* const kSaves[] = {"MacBookPro6,2-10.6.7.ioreg", "Macmini6,2-10.8.2.ioreg", "iMac14,2-10.9.3.ioreg",
                              "iMac16,1-10.11.1.ioreg", "usb-serial-ioreg-a.plist"};

KZR_INSTANTIATE_OVER_REAL_SAVES(SharedDumps, DumpPropertiesTest, kSaves, [](const char* file) { return file; },
                                [](const testing::TestParamInfo<const char*>& info) {
                                  std::string name = info.param;
                                  for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                                  return name;
                                });

}  // namespace
}  // namespace kzr::snapshot_test
