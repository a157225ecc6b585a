// The browser's JSON tree of every plane says what the snapshot itself holds, each entry's
// properties included (`tree -l`): the bundled sample, generated registries (an explorer's save,
// and `ioreg -a` output loaded into a plane it names) and every real registry dump of the shared
// folder.
#include <snapshot/snapshot_loader.h>
#include <snapshot/snapshot_writer.h>
#include <snapshot/synthetic_registry.h>

#include "browser_fixture.h"
#include "model_tree.h"
#include "support/real_saves.h"

namespace kzr::browser_test {
namespace {

using snapshot::RegistryModel;

class SnapshotTreeTest : public BrowserTest {
 protected:
  // Every plane of the snapshots: the browser's tree with properties agrees with the model's.
  void ExpectEveryPlaneAgrees(const std::vector<std::string>& snapshots) {
    const RegistryModel model = ReadModel(snapshots);
    ASSERT_FALSE(model.planes.empty());
    for (const std::string& plane : model.planes) {
      std::vector<std::string> arguments{"tree", "-l", "--plane", plane};
      for (const std::string& snapshot : snapshots) arguments.insert(arguments.end(), {"--snapshot", snapshot});
      EXPECT_EQ(FirstDifference(RunJson(arguments), ModelPlane(model, plane), true), "") << plane;
    }
  }
};

TEST_F(SnapshotTreeTest, BundledSampleAgreesInEveryPlane) { ExpectEveryPlaneAgrees({SampleSnapshotPath()}); }

// Without -l the nodes carry no properties.
bool AnyNodeHasProperties(const nlohmann::json& node) {
  if (node.contains("properties")) return true;
  for (const nlohmann::json& child : ChildrenOf(node)) {
    if (AnyNodeHasProperties(child)) return true;
  }
  return false;
}

TEST_F(SnapshotTreeTest, DefaultSnapshotIsTheBundledSample) {
  const RegistryModel model = ReadModel({SampleSnapshotPath()});
  const nlohmann::json tree = RunJson({});
  EXPECT_EQ(FirstDifference(tree, ModelPlane(model, "IOService")), "");
  EXPECT_FALSE(AnyNodeHasProperties(tree));
}

struct GeneratedShape {
  const char* name;
  snapshot::RegistryShape shape;
};

void PrintTo(const GeneratedShape& shape, std::ostream* out) { *out << shape.name; }

const GeneratedShape kShapes[] = {
    {"Bushy", {.entries = 3000, .fanOut = 8, .properties = 8}},
    {"DeepChain", {.entries = 200, .fanOut = 1}},
    {"WideHub", {.entries = 1500, .fanOut = 4, .depth = 3, .wideChildren = 1000}},
};

class GeneratedTreeTest : public SnapshotTreeTest, public testing::WithParamInterface<GeneratedShape> {};

TEST_P(GeneratedTreeTest, ExplorerSaveAgrees) {
  const RegistryModel generated = snapshot::MakeSyntheticRegistry(GetParam().shape);
  ExpectEveryPlaneAgrees({WriteTempFile("generated.ioreg", snapshot::IoregSaveBytes(generated))});
}

TEST_P(GeneratedTreeTest, IoregOutputLoadedIntoANamedPlaneAgrees) {
  const RegistryModel generated = snapshot::MakeSyntheticRegistry(GetParam().shape);
  const std::optional<std::string> bytes = snapshot::IoregPlistBytes(generated, "IOService", snapshot::PlistForm::Binary);
  ASSERT_TRUE(bytes.has_value());
  const std::string argument = "IOPower=" + WriteTempFile("generated.plist", *bytes);
  ExpectEveryPlaneAgrees({argument});
  EXPECT_EQ(NodeCount(RunJson({"tree", "--plane", "IOPower", "--snapshot", argument})), GetParam().shape.entries);
}

INSTANTIATE_TEST_SUITE_P(Shapes, GeneratedTreeTest, testing::ValuesIn(kShapes), CaseName());

class RegistryDumpTreeTest : public SnapshotTreeTest, public testing::WithParamInterface<std::string> {};

TEST_P(RegistryDumpTreeTest, EveryPlaneAgrees) {
  if (GetParam().empty()) GTEST_SKIP() << "no shared registry dumps";
  ExpectEveryPlaneAgrees({GetParam()});
}

KZR_INSTANTIATE_OVER_REAL_SAVES(Dumps, RegistryDumpTreeTest, RegistryDumpParameters(), std::identity(), RegistryDumpTestName);

}  // namespace
}  // namespace kzr::browser_test
