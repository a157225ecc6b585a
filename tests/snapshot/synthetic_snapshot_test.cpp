// Generated registries of several shapes, written in each form the loader reads, come back as
// the generator made them; the generator's shapes hold what they promise.
#include "snapshot_fixture.h"

#include <snapshot/snapshot_loader.h>
#include <snapshot/snapshot_writer.h>
#include <snapshot/synthetic_registry.h>

#include <algorithm>
#include <map>
#include <set>

namespace kzr::snapshot_test {
namespace {

using snapshot::PlistForm;
using snapshot::RegistryShape;

enum class Form { Save, BinaryPlist, XmlPlist };

struct SyntheticCase {
  const char* name;
  // Its numbers are, in order, entries, children per entry, depth limit, children of one wide
  // node, and properties per entry; a depth limit of 0 sets none.
  RegistryShape shape;
  Form form;
};

const SyntheticCase kCases[] = {
    {"Broad_Save", {1000, 8, 0, 0}, Form::Save},
    {"Broad_Binary", {1000, 8, 0, 0}, Form::BinaryPlist},
    {"Broad_Xml", {1000, 8, 0, 0}, Form::XmlPlist},
    {"DepthLimited_Save", {600, 3, 4, 0}, Form::Save},
    {"Chain_Save", {300, 1, 0, 0}, Form::Save},
    {"Chain_Binary", {200, 1, 0, 0}, Form::BinaryPlist},
    {"WideNode_Save", {500, 4, 0, 120}, Form::Save},
    {"WideNode_Xml", {500, 4, 0, 120}, Form::XmlPlist},
    {"RootOnly_Save", {1, 8, 0, 0}, Form::Save},
    {"WithProperties_Save", {300, 4, 0, 0, 20}, Form::Save},
    {"WithProperties_Xml", {300, 4, 0, 0, 20}, Form::XmlPlist},
};

std::string BytesOf(const snapshot::RegistryModel& model, Form form) {
  if (form == Form::Save) return snapshot::IoregSaveBytes(model);
  // The plist writer may give no bytes; the empty string that stands for this then fails the
  // caller's check before a file is written.
  return snapshot::IoregPlistBytes(model, "IOService", form == Form::XmlPlist ? PlistForm::Xml : PlistForm::Binary).value_or("");
}

void PrintTo(const SyntheticCase& synthetic, std::ostream* out) { *out << synthetic.name; }

class SyntheticSnapshotTest : public SnapshotTest, public testing::WithParamInterface<SyntheticCase> {};

TEST_P(SyntheticSnapshotTest, LoadedRegistryIsTheGeneratedOne) {
  const snapshot::RegistryModel model = snapshot::MakeSyntheticRegistry(GetParam().shape);
  const std::string bytes = BytesOf(model, GetParam().form);
  ASSERT_FALSE(bytes.empty());
  const std::string path = WriteTempFile("synthetic.snapshot", bytes);
  // Loading installs the registry that the counts and walks below read, so it has to succeed
  // first; a returned value is an error text.
  ASSERT_FALSE(snapshot::LoadSnapshots({{path, ""}}).has_value());
  EXPECT_EQ(kzr::iokit::EntryCount(), GetParam().shape.entries);
  EXPECT_EQ(WalkRegistry("IOService"), WalkModel(model, "IOService"));
  const std::vector<size_t> counts = PropertyCounts("SyntheticDevice");
  // Without this check an empty list would let the loop below pass with nothing compared; only the
  // case of a lone root may have no devices.
  EXPECT_EQ(counts.empty(), GetParam().shape.entries == 1);
  for (size_t count : counts) EXPECT_EQ(count, GetParam().shape.properties);
}

INSTANTIATE_TEST_SUITE_P(Shapes, SyntheticSnapshotTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<SyntheticCase>& info) { return std::string(info.param.name); });

class SyntheticShapeTest : public SnapshotTest {
 protected:
  // The root stands at depth 0, so the result is the number of levels below it.
  static int Depth(const std::vector<WalkedEntry>& walk) {
    int depth = 0;
    for (const WalkedEntry& entry : walk) depth = std::max(depth, entry.depth);
    return depth;
  }
  static size_t Widest(const std::vector<WalkedEntry>& walk) {
    size_t widest = 0;
    for (const WalkedEntry& entry : walk) widest = std::max(widest, entry.childCount);
    return widest;
  }
};

TEST_F(SyntheticShapeTest, DepthLimitHoldsAndSpreadsTheRestOverTheLastInnerLevel) {
  // Two children per entry would fill depths 0 to 3 with 1 + 2 + 4 + 8 = 15 entries, so 2000
  // entries within depth 3 force some entry to take more than two.
  const auto walk = WalkModel(snapshot::MakeSyntheticRegistry({2000, 2, 3, 0}), "IOService");
  EXPECT_EQ(walk.size(), 2000u);
  EXPECT_EQ(Depth(walk), 3);
  EXPECT_GT(Widest(walk), 2u);
}

TEST_F(SyntheticShapeTest, FanOutGivesACompleteTreeAndWideChildrenOneWideNode) {
  // These 85 entries fill depths 0 to 3 exactly at four children each; one more would open depth
  // 4.
  const auto broad = WalkModel(snapshot::MakeSyntheticRegistry({1 + 4 + 16 + 64, 4, 0, 0}), "IOService");
  EXPECT_EQ(Depth(broad), 3);
  EXPECT_EQ(Widest(broad), 4u);
  const auto wide = WalkModel(snapshot::MakeSyntheticRegistry({1000, 4, 0, 700}), "IOService");
  EXPECT_EQ(Widest(wide), 700u);
  EXPECT_EQ(wide[1].name, "WideHub");
}

TEST_F(SyntheticShapeTest, AddedPropertiesComeInTheMixOfARealRegistry) {
  const snapshot::RegistryModel model = snapshot::MakeSyntheticRegistry({40, 4, 0, 0, 35});
  EXPECT_TRUE(model.entries[0].properties.As<snapshot::PropertyDictionary>()->empty()) << "the root has none";
  // The indexes follow the order of the alternatives in the PropertyValue variant, so reordering
  // them there means changing the numbers below.
  std::map<size_t, int> kinds;  // the variant's index: how many
  for (size_t i = 1; i < model.entries.size(); ++i) {
    std::set<std::string> keys;
    for (const auto& [key, value] : *model.entries[i].properties.As<snapshot::PropertyDictionary>()) {
      // Statistics is counted apart from the 35 properties asked for; left in, it would upset both
      // the key count and the mix.
      if (key == "Statistics") continue;
      keys.insert(key);
      ++kinds[value.value.index()];
      if (const auto* text = value.As<std::string>()) {
        EXPECT_LT(text->size(), 100u);
      }
    }
    EXPECT_EQ(keys.size(), 35u) << "entry " << i << ": keys differ within an entry";
  }
  // 39 entries below the root with 35 properties each make 1365, so the expected counts are 426,
  // 170 and 85 after integer division; the tolerances allow three, two or one per entry.
  const int all = 39 * 35;
  // Texts and numbers a third each; data and booleans an eighth; dictionaries and arrays a sixteenth.
  EXPECT_NEAR(kinds[0], all * 5 / 16, 39 * 3);
  EXPECT_NEAR(kinds[1], all * 5 / 16, 39 * 3);
  EXPECT_NEAR(kinds[4], all * 2 / 16, 39 * 2);
  EXPECT_NEAR(kinds[3], all * 2 / 16, 39 * 2);
  EXPECT_NEAR(kinds[7], all / 16, 39 * 1);
  EXPECT_NEAR(kinds[6], all / 16, 39 * 1);
}

TEST_F(SyntheticShapeTest, EverySixteenthLeafIsABlockStorageDriverWithStatistics) {
  ASSERT_FALSE(snapshot::LoadSnapshots({{WriteTempFile("s.ioreg", snapshot::IoregSaveBytes(snapshot::MakeSyntheticRegistry({1000, 8, 0, 0}))), ""}})
                   .has_value());
  // 999 children at up to eight per parent need 125 parents (999 / 8 rounded up), which leaves 875
  // leaves; 875 / 16 gives 54, the last 11 leaves being short of a full sixteen.
  const size_t leaves = 1000 - (1000 - 1 + 7) / 8;
  EXPECT_EQ(MatchingClassNames("IOBlockStorageDriver").size(), leaves / 16);
}

}  // namespace
}  // namespace kzr::snapshot_test
