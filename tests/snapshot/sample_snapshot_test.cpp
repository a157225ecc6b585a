// The sample registry that the project ships: the file is what the generator makes of the
// sample's description, and once loaded the registry shows the description in every plane,
// matches services by their superclasses and hands out properties of every type.
#include "snapshot_fixture.h"
#include "sample_description.h"

#include <snapshot/snapshot_loader.h>
#include <snapshot/snapshot_writer.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace kzr::snapshot_test {
namespace {

using snapshot::RegistryModel;

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class SampleSnapshotTest : public SnapshotTest {
 protected:
  void SetUp() override {
    SnapshotTest::SetUp();
    const auto error = snapshot::LoadSnapshots({{SampleSnapshotPath(), ""}});
    ASSERT_FALSE(error.has_value()) << *error;
  }

  const RegistryModel description_ = gen::MakeSampleRegistry();
};

TEST_F(SampleSnapshotTest, ShippedFileIsTheGeneratorsOutputOfTheDescription) {
  EXPECT_TRUE(FileBytes(SampleSnapshotPath()) == snapshot::IoregSaveBytes(description_))
      << "fixtures/sample-mac.ioreg is out of date: regenerate it with build/kzr-gen sample";
}

TEST_F(SampleSnapshotTest, EveryPlaneShowsTheDescriptionsNamesClassesPathsAndChildOrder) {
  for (const char* plane : {"IOService", "IODeviceTree", "IOPower", "IOUSB"}) {
    SCOPED_TRACE(plane);
    const std::vector<WalkedEntry> expected = WalkModel(description_, plane);
    ASSERT_GT(expected.size(), 1u);
    EXPECT_EQ(WalkRegistry(plane), expected);
  }
}

TEST_F(SampleSnapshotTest, ServicePlaneHoldsMoreThanThreeHundredEntries) {
  EXPECT_GT(CountEntriesInPlane("IOService"), 300u);
}

// The class names of the description's entries whose chain holds `superclass`, sorted.
std::vector<std::string> DescribedSubclasses(const RegistryModel& model, const std::string& superclass) {
  std::vector<std::string> names;
  for (snapshot::EntryIndex i = 0; i < model.entries.size(); ++i) {
    const auto& chain = model.classChains[model.entries[i].classChain];
    if (std::find(chain.begin(), chain.end(), superclass) != chain.end()) names.push_back(chain.front());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(SampleSnapshotTest, MatchingBySuperclassFindsEverySubclass) {
  for (const char* superclass : {"IOBlockStorageDriver", "IOAccelerator", "IOMedia", "IOUSBHostDevice", "IOHIDEventService"}) {
    SCOPED_TRACE(superclass);
    std::vector<std::string> found = MatchingClassNames(superclass);
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, DescribedSubclasses(description_, superclass));
  }
  EXPECT_EQ(MatchingClassNames("IOAccelerator"), std::vector<std::string>{"SampleGraphicsAccelerator"});
  EXPECT_GE(MatchingClassNames("IOBlockStorageDriver").size(), 6u);
}

}  // namespace
}  // namespace kzr::snapshot_test
