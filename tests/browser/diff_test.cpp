// diff A B: two snapshots compared through the plug-in: entries removed and added by path
// (siblings of one name told apart by their order), properties removed, added and changed for
// the entries in both, nested values compared whole; exit 0 when the same, 1 when different,
// 2 on a snapshot that does not load.
#include <sample_builder.h>

#include "browser_fixture.h"
#include "expected_values.h"
#include "support/real_saves.h"

namespace kzr::browser_test {
namespace {

using nlohmann::json;

// A hub with a stick (and its media) and a keyboard, two devices of one name and a panel; after:
// the stick gone, a camera plugged in, the hub's power added, the keyboard's layout changed, the
// second twin's speed changed and, nested, the panel's brightness.
snapshot::RegistryModel MakeMachine(bool after) {
  gen::SampleBuilder builder({{"IORegistryEntry", ""}, {"IOService", "IORegistryEntry"},
                              {"IOPlatformExpertDevice", "IOService"}, {"Bus", "IOService"}, {"Device", "IOService"}});
  const auto platform = builder.Add(builder.Root(), "IOPlatformExpertDevice", "Diff1,1");
  snapshot::PropertyDictionary hub{{"Ports", gen::Integer(4)}};
  if (after) hub.emplace_back("Power", gen::Boolean(true));
  const auto bus = builder.Add(platform, "Bus", "Hub", "", hub);
  if (!after) {
    const auto stick = builder.Add(bus, "Device", "Stick", "1", {{"Vendor", gen::Text("Tiny Works")}});
    builder.Add(stick, "Device", "Media", "", {{"BSD Name", gen::Text("disk3")}});
  }
  builder.Add(bus, "Device", "Keyboard", "2", {{"Layout", gen::Text(after ? "de" : "fr")}});
  if (after) builder.Add(bus, "Device", "Camera");
  builder.Add(platform, "Device", "Twin", "", {{"Speed", gen::Integer(100)}});
  builder.Add(platform, "Device", "Twin", "", {{"Speed", gen::Integer(after ? 200 : 100)}});
  builder.Add(platform, "Device", "Panel", "",
              {{"Config", gen::Dictionary({{"Brightness", gen::Integer(after ? 7 : 5)}})}, {"Name", gen::Text("Built-in")}});
  return builder.Finish();
}

class DiffTest : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    before_ = WriteSave(MakeMachine(false), "before.ioreg");
    after_ = WriteSave(MakeMachine(true), "after.ioreg");
  }

  std::string before_, after_;
};

TEST_F(DiffTest, TextGivesExactlyTheChanges) {
  const BrowserRun run = Run({"diff", before_, after_});
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_EQ(run.out, "--- " + before_ + "\n+++ " + after_ + "\n" +
                         "@@ IOService:/Hub @@\n"
                         "+  \"Power\" = Yes\n"
                         "-IOService:/Hub/Stick@1\n"
                         "-IOService:/Hub/Stick@1/Media\n"
                         "@@ IOService:/Hub/Keyboard@2 @@\n"
                         "-  \"Layout\" = \"fr\"\n"
                         "+  \"Layout\" = \"de\"\n"
                         "+IOService:/Hub/Camera\n"
                         "@@ IOService:/Twin[2] @@\n"
                         "-  \"Speed\" = 100\n"
                         "+  \"Speed\" = 200\n"
                         "@@ IOService:/Panel @@\n"
                         "-  \"Config\" = {\"Brightness\"=5}\n"
                         "+  \"Config\" = {\"Brightness\"=7}\n");
  EXPECT_EQ(run.err, "");
}

TEST_F(DiffTest, JsonGivesTheSameChanges) {
  const BrowserRun run = Run({"diff", "--json", before_, after_});
  EXPECT_EQ(run.exitCode, 1) << run.err;
  const json text = json::parse(R"j({
    "removed": ["IOService:/Hub/Stick@1", "IOService:/Hub/Stick@1/Media"],
    "added": ["IOService:/Hub/Camera"],
    "changed": [
      {"path": "IOService:/Hub", "removed": [], "added": [[{"String": "Power"}, {"Boolean": true}]], "changed": []},
      {"path": "IOService:/Hub/Keyboard@2", "removed": [], "added": [],
       "changed": [[{"String": "Layout"}, {"String": "fr"}, {"String": "de"}]]},
      {"path": "IOService:/Twin[2]", "removed": [], "added": [],
       "changed": [[{"String": "Speed"}, {"Integer": 100}, {"Integer": 200}]]},
      {"path": "IOService:/Panel", "removed": [], "added": [],
       "changed": [[{"String": "Config"}, {"Dictionary": [[{"String": "Brightness"}, {"Integer": 5}]]},
                                          {"Dictionary": [[{"String": "Brightness"}, {"Integer": 7}]]}]]}]})j");
  EXPECT_EQ(json::parse(run.out), text);
}

TEST_F(DiffTest, RemovedPropertiesAreListedWithTheirValues) {
  const BrowserRun run = Run({"diff", "--json", after_, before_});
  EXPECT_EQ(run.exitCode, 1) << run.err;
  const json changes = json::parse(run.out);
  EXPECT_EQ(changes["removed"], json({"IOService:/Hub/Camera"}));
  EXPECT_EQ(changes["changed"][0]["path"], "IOService:/Hub");
  EXPECT_EQ(changes["changed"][0]["removed"], json::parse(R"([[{"String": "Power"}, {"Boolean": true}]])"));
}

TEST_F(DiffTest, ASnapshotThatDoesNotLoadExitsWith2) {
  const std::string bad = WriteTempFile("bad.ioreg", "not a registry");
  for (const auto& [a, b] : {std::pair{bad, after_}, std::pair{before_, bad}}) {
    const BrowserRun run = Run({"diff", a, b});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("kzr-ioreg: " + bad + ":", 0), 0u) << run.err;
  }
}

// A save compared with itself: no difference, in text or JSON, on the sample and every real save.
class SelfDiffTest : public BrowserTest, public testing::WithParamInterface<std::string> {};

TEST_P(SelfDiffTest, ASaveIsTheSameAsItself) {
  const std::string file = SnapshotOfCase(GetParam());
  const BrowserRun text = Run({"diff", file, file});
  EXPECT_EQ(text.exitCode, 0) << text.err;
  EXPECT_EQ(text.out, "");
  const BrowserRun asJson = Run({"diff", "--json", file, file});
  EXPECT_EQ(asJson.exitCode, 0) << asJson.err;
  EXPECT_EQ(json::parse(asJson.out), json::parse(R"({"removed": [], "added": [], "changed": []})"));
}

KZR_INSTANTIATE_OVER_REAL_SAVES(Saves, SelfDiffTest, SampleAndSaveFiles(), std::identity(), SaveFileTestName);

}  // namespace
}  // namespace kzr::browser_test
