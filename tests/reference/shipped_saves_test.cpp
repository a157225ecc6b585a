// The reference's claims about the shipped saves of real Macs, save by save: the USB example finds
// devices on every save that holds USB devices (and none on a save without), and the classes table
// lists every save of the systems the library runs on with the number of services of each class
// that MatchingServices finds there. Every row of the table names a save that these tests load.
#include <gtest/gtest.h>
#include <snapshot/registry_model.h>
#include <snapshot/snapshot_loader.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iostream>
#include <regex>

#include "reference/example_twins.h"
#include "reference/host_code.h"
#include "reference/reference_document.h"
#include "reference/reference_fixture.h"
#include "reference/shipped_saves.h"
#include "support/host_value_text.h"

namespace kzr::reference_test {
namespace {

// Whether an entry of the model holds a USB device descriptor: a device's "idVendor",
// "idProduct" and "bDeviceClass" (an interface has no device class, a driver no descriptor).
bool HoldsUsbDevices(const snapshot::RegistryModel& model) {
  return std::any_of(model.entries.begin(), model.entries.end(), [](const snapshot::ModelEntry& entry) {
    const auto* properties = entry.properties.As<snapshot::PropertyDictionary>();
    return properties != nullptr && snapshot::FindMember(*properties, "idVendor") != nullptr &&
           snapshot::FindMember(*properties, "idProduct") != nullptr && snapshot::FindMember(*properties, "bDeviceClass") != nullptr;
  });
}

// Whether the model's IOService plane holds the platform entry, the root's first child.
bool HoldsThePlatformEntry(snapshot::RegistryModel& model) {
  const snapshot::PlanePlace* root = model.FindPlace(model.root, model.PlaneNamed("IOService"));
  return root != nullptr && !root->children.empty() && model.ClassOf(root->children.front()) == "IOPlatformExpertDevice";
}

// The model of the save, read apart from the registry the plug-in sees.
void ReadModel(const std::string& path, snapshot::RegistryModel& model) {
  std::vector<std::string> warnings;
  ASSERT_EQ(snapshot::ReadSnapshots({{path, ""}}, model, &warnings), std::nullopt);
}

// What the twin of `example` prints over the registry loaded, no host exception raised.
std::string TwinOutput(const char* example) {
  host::Host host(kExampleHost);
  std::string output = TwinOf(example)->run(host);
  EXPECT_EQ(TakeExceptions(host), std::vector<std::string>());
  return output;
}

// The number the USB example's first line gives: "7 devices of class IOUSBDevice or ...".
long DevicesListed(const std::string& output) { return std::strtol(output.c_str(), nullptr, 10); }

// Whether the classes table must list the save: a dump of the IOService plane (or a save of every
// plane) of macOS 10.7 to 10.14, the systems the library runs on, as its file name tells
// ("Macmini6,2-10.8.2.ioreg"), or the bundled sample ("").
bool BelongsInTheTable(const std::string& save) {
  static const std::regex kVersion(R"(-10\.([0-9]+)[-.])");
  std::smatch version;
  if (save.empty()) return true;
  if (save.find("-IODeviceTree") != std::string::npos || !std::regex_search(save, version, kVersion)) return false;
  const int minor = std::stoi(version[1]);
  return minor >= 7 && minor <= 14;
}

class ShippedSaveTest : public ReferenceTest, public testing::WithParamInterface<std::string> {};

TEST_P(ShippedSaveTest, TheUsbExampleListsDevicesWhereTheSaveHoldsThem) {
  const std::string path = *SavePath(GetParam());
  snapshot::RegistryModel model;
  ASSERT_NO_FATAL_FAILURE(ReadModel(path, model));
  ASSERT_NO_FATAL_FAILURE(Load(path));
  const std::string output = TwinOutput("usb-devices");
  if (std::getenv("KZR_PRINT_REFERENCE_EXAMPLES") != nullptr) std::cout << GetParam() << ": " << output.substr(0, output.find('\n')) << "\n";
  if (HoldsUsbDevices(model)) {
    EXPECT_GT(DevicesListed(output), 0) << GetParam() << " holds USB devices, but the example lists none:\n" << output;
  } else {
    EXPECT_EQ(DevicesListed(output), 0) << GetParam() << " holds no USB device, but the example lists:\n" << output;
  }
}

TEST_P(ShippedSaveTest, ThePlatformExampleReadsModelAndClockWhereTheSaveHoldsThePlatform) {
  const std::string path = *SavePath(GetParam());
  snapshot::RegistryModel model;
  ASSERT_NO_FATAL_FAILURE(ReadModel(path, model));
  if (!HoldsThePlatformEntry(model) || GetParam().empty()) {
    EXPECT_TRUE(GetParam().empty() || !BelongsInTheTable(GetParam())) << GetParam() << " has no platform entry";
    return;
  }
  ASSERT_NO_FATAL_FAILURE(Load(path));
  const std::string output = TwinOutput("platform-model");
  static const std::regex kShown("IOService:/  .+\nmodel: .+ \\([0-9]+ bytes\\)\nclock-frequency: [1-9][0-9]* Hz\n");
  EXPECT_TRUE(std::regex_match(output, kShown)) << "the platform example over " << GetParam() << " prints:\n" << output;
}

TEST_P(ShippedSaveTest, TheClassesTableGivesTheServicesOfEachClass) {
  const ClassCounts table = ClassTable(ReferenceText());
  ASSERT_FALSE(table.classes.empty()) << "docs/reference.md has no classes table";
  const auto row = table.countsBySave.find(GetParam());
  if (row == table.countsBySave.end()) {
    EXPECT_FALSE(BelongsInTheTable(GetParam())) << "the classes table has no row for " << GetParam();
    return;
  }
  EXPECT_TRUE(BelongsInTheTable(GetParam())) << "the classes table lists " << GetParam() << ", a save of no system it runs on";
  ASSERT_EQ(row->second.size(), table.classes.size()) << "the row of " << GetParam() << " has a cell too many or too few";
  ASSERT_NO_FATAL_FAILURE(Load(*SavePath(GetParam())));
  host::Host host(kExampleHost);
  for (size_t column = 0; column < table.classes.size(); ++column) {
    const size_t services =
        Elements(host, host.CallModule("IORegistryKZR", "MatchingServices", {Value::Text(table.classes[column])})).size();
    EXPECT_EQ(row->second[column], std::to_string(services))
        << "MatchingServices(\"" << table.classes[column] << "\") on " << GetParam();
  }
}

// The sample (""), then every shipped save.
std::vector<std::string> Registries() {
  std::vector<std::string> registries = {""};
  const std::vector<std::string> saves = ShippedSaves();
  registries.insert(registries.end(), saves.begin(), saves.end());
  return registries;
}

std::string RegistryName(const testing::TestParamInfo<std::string>& info) {
  std::string name = info.param.empty() ? "sample" : info.param;
  for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

// Valgrind's shards take the sample alone: the plug-in's paths over a save of each form run under
// valgrind in the examples' tests, which these repeat.
INSTANTIATE_TEST_SUITE_P(Registries, ShippedSaveTest, testing::Values(std::string()), RegistryName);
INSTANTIATE_TEST_SUITE_P(Registries_MoreSaves, ShippedSaveTest, testing::ValuesIn(ShippedSaves()), RegistryName);

using ClassesTableTest = BalancedBooksTest;

TEST_F(ClassesTableTest, EveryRowNamesARegistryTheTestsLoad) {
  if (ShippedSaves().empty()) GTEST_SKIP() << "the shipped saves are not at hand";
  const std::vector<std::string> registries = Registries();
  for (const auto& row : ClassTable(ReferenceText()).countsBySave) {
    const std::string& save = row.first;  // a name of its own: clang 14 lambdas cannot capture a structured binding
    EXPECT_TRUE(std::find(registries.begin(), registries.end(), save) != registries.end())
        << "the classes table names " << save << ", which is no shipped save";
  }
}

}  // namespace
}  // namespace kzr::reference_test
