// The real `ioreg -l` text dumps of the shared folders load whole, those with ioreg's quirks and
// hand edits too: the registry holds the entries that the text holds (counted by their ids, or by
// their lines where 10.4 and 10.5 print no ids), in the tree the text draws, with the names and
// classes of the entry lines and as many properties as each entry's block lists, with the
// warnings each dump calls for and no more; values of every kind read as the text shows them;
// the two planes of one machine join by id.
#include "property_makers.h"
#include "snapshot_fixture.h"
#include "support/real_saves.h"

#include <snapshot/snapshot_loader.h>

#include <IOKit/IOKitLib.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>

namespace kzr::snapshot_test {
namespace {

using snapshot::PropertyValue;

// One property that the text shows, read by eye.
struct ShownValue {
  const char* entry;  // the first entry of this name in the walk
  const char* key;
  PropertyValue value;
  const char* member = nullptr;  // in the dictionary that is the value (or its first element), where given
};

enum class Folder { kClean, kQuirky };

struct TextDumpFacts {
  const char* file;
  Folder folder;
  const char* plane;  // of the file's first tree
  size_t entries;     // in that plane
  std::vector<ShownValue> values;
  std::vector<const char*> warnings;  // each the start of one warning after "<file>: "
  size_t allEntries = 0;              // in every plane of the file (the root is one), where it holds several
};

PropertyValue Absent() { return PropertyValue(snapshot::PropertyUnknown{}); }


const TextDumpFacts kDumps[] = {
    {"MacBookPro12,1-10.12.1-ioreg-l.txt", Folder::kClean, "IOService", 657,
     {{"Root", "OS Build Version", Text("16B2555")},
      {"Root", "IOConsoleLocked", PropertyValue(false)},
      {"Root", "OSKernelCPUType", PropertyValue(int64_t{16777223})},
      {"MacBookPro12,1", "model", Bytes(std::string("MacBookPro12,1\0", 15))},
      {"AirPort_Brcm4360", "IO80211Family.BuildTagGit", Text("\"AirPortFamily_kexts-1200.32\"")},
      {"en0", "IO80211HardwareVersion",
       Text("vendorid: 0x14e4\ndeviceid: 0x43ba\nradiorev: 0x72069\nchipnum: 0xaa52\nchiprev: 0x1\ncorerev: 0x31\nboardid: 0x133\n"
            "boardvendor: 0x106b\nboardrev: 0x1318\ndriverrev: 0x715ab2f\nucoderev: 0x0\nbus: 0x1\n")}}},
    {"MacBookPro12,1-10.12.1-ioreg-l-IODeviceTree.txt", Folder::kClean, "IODeviceTree", 180,
     {{"/", "model", Bytes(std::string("MacBookPro12,1\0", 15))}}},
    {"MacBook4,1-10.5.7-ioreg-l.txt", Folder::kClean, "IOService", 403,
     {{"MacBook4,1", "IOBusyInterest", Text("IOCommand is not serializable")},
      {"MacBook4,1", "version", Bytes(std::string("1.0\0", 4))},
      {"MacBook4,1", "IOInterruptControllers", PropertyValue(snapshot::PropertyArray{Text("io-apic-0")})},
      {"AppleACPIPlatformExpert", "Platform Memory Ranges",
       PropertyValue(snapshot::PropertyArray{PropertyValue(int64_t{0}), PropertyValue(int64_t{655359}), PropertyValue(int64_t{1048576}),
                                             PropertyValue(int64_t{2147483647}), PropertyValue(int64_t(18446744073688580096ull)),
                                             PropertyValue(int64_t{-1})})}}},
    {"MacBookAir3,2-10.6.6-ioreg-l.txt", Folder::kQuirky, "IOService", 442,
     {{"Root", "IOConsoleUsers", Absent(), "kCGSessionLongUserNameKey"},
      {"Broadcom2045FamilyUSBBluetoothHCIController", "7c-6d-62-f4-8e-ae", Text("Owner\u2019s mouse"), "DeviceName"}},
     {"line 12: 1 value (the first under \"IOConsoleUsers\") shown as nothing",
      "line 2049: 1 text (the first under \"7c-6d-62-f4-8e-ae\") not in UTF-8"}},
    {"MacBookPro10,1-10.7.5-ioreg-l.txt", Folder::kQuirky, "IOService", 424, {{"AppleMuxControl", "gMux-version", Text("3.2.19 [3.2.8]")}}, {}},
    {"Macmini1,1-10.4.11-ioreg-l.txt", Folder::kQuirky, "IOService", 250,
     {{"Intel915", "InUseByPIDs", Set({})}, {"PXS1", "revision-id", Bytes(std::string("\"\0", 2))}},
     {"line 563: 1 line is clipped at ioreg's width"}, 355},
    {"iMac12,2-10.8.2-ioreg-l.txt", Folder::kQuirky, "IOService", 607,
     {{"IOHDIXHDDriveOutKernel", "image-type", Absent()}, {"IOBluetoothHCIController", "44-2a-60-f0-87-b7", Absent(), "Product"}},
     {"line 6607: 12 values (the first under \"image-type\") shown as nothing"}},
    {"iMac8,1-10.8.3-ioreg-l.txt", Folder::kQuirky, "IOService", 440,
     {{"iMac8,1", "serial-number", Text("<5a45370**********000000000564d383334424a355a45370**********00**********00**********000>")}},
     {"line 23: 176 values (the first under \"serial-number\") of data not in hex nor texts",
      "line 6569: 1 text (the first under \"e8-06-88-5a-b7-33\") not in UTF-8"}},
};

std::string PathOf(const TextDumpFacts& facts) {
  const std::string folder = facts.folder == Folder::kClean ? RegistryDumpsFolder() : QuirkyDumpsFolder();
  return folder.empty() ? "" : folder + (facts.folder == Folder::kClean ? "/ioreg-text/" : "/") + facts.file;
}

void PrintTo(const TextDumpFacts& facts, std::ostream* out) { *out << facts.file; }

// An entry line as the text shows it: depth (from its drawing), name without location, class.
struct EntryLine {
  int depth;
  std::string name;
  std::string className;
  size_t properties;  // the `"key" = ` lines of its block
  bool operator==(const EntryLine&) const = default;
};

void PrintTo(const EntryLine& line, std::ostream* out) {
  *out << "{depth " << line.depth << ", \"" << line.name << "\", " << line.className << ", " << line.properties << " properties}";
}

// Whether the line names the plane of the tree after it ("IODeviceTree:").
bool IsPlaneLine(const std::string& line) {
  const size_t colon = line.find(':');
  return colon != std::string::npos && colon > 0 && line.find_first_not_of(" \t\r", colon + 1) == std::string::npos &&
         std::all_of(line.begin(), line.begin() + colon, [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// The entry lines of the file's first tree. Lines run to tens of thousands of characters, so
// they are taken apart by hand.
std::vector<EntryLine> EntryLinesOf(const std::string& path) {
  std::vector<EntryLine> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    if (IsPlaneLine(line) && !lines.empty()) break;
    const size_t content = line.find_first_not_of(" |");
    if (content == std::string::npos) continue;
    if (line.compare(content, 4, "+-o ") == 0) {
      const size_t classAt = line.rfind("  <class ");
      const std::string label = line.substr(content + 4, classAt - content - 4);
      const size_t classEnd = line.find_first_of(",>", classAt + 9);
      lines.push_back({static_cast<int>(content / 2), label.substr(0, label.rfind('@')), line.substr(classAt + 9, classEnd - classAt - 9), 0});
    } else if (!lines.empty() && line[content] == '"' && line.find("\" = ", content) != std::string::npos) {
      ++lines.back().properties;
    }
  }
  return lines;
}

// Gives the loaded model in the same form as the text, so that one comparison of vectors covers
// order, depth, names, classes and property counts.
std::vector<EntryLine> EntryLinesOf(const snapshot::RegistryModel& model, const std::string& plane) {
  std::vector<EntryLine> lines;
  const std::vector<WalkedEntry> walk = WalkModel(model, plane);
  // Both walks visit the entries in the same order, so index i means the same entry in each;
  // WalkedEntry holds no property count, which is why the second walk is needed.
  const std::vector<snapshot::EntryIndex> entries = EntriesInWalk(model, plane);
  for (size_t i = 0; i < walk.size(); ++i) {
    const size_t properties = model.entries[entries[i]].properties.As<snapshot::PropertyDictionary>()->size();
    lines.push_back({walk[i].depth, walk[i].name, walk[i].className, properties});
  }
  return lines;
}

class RealTextDumpTest : public SnapshotTest, public testing::WithParamInterface<TextDumpFacts> {
 protected:
  void SetUp() override {
    SnapshotTest::SetUp();
    path_ = PathOf(GetParam());
    if (path_.empty()) GTEST_SKIP() << "no shared registry dumps";
    source_ = snapshot::ParseSnapshotArgument(std::string(GetParam().plane) + "=" + path_);
  }

  std::string path_;
  snapshot::SnapshotSource source_;
};

TEST_P(RealTextDumpTest, LoadsEveryEntryWithTheWarningsItCallsFor) {
  std::vector<std::string> warnings;
  const std::optional<std::string> error = snapshot::LoadSnapshots({source_}, &warnings);
  ASSERT_FALSE(error) << *error;
  ASSERT_EQ(warnings.size(), GetParam().warnings.size()) << (warnings.empty() ? "" : warnings.front());
  for (size_t i = 0; i < warnings.size(); ++i) {
    EXPECT_EQ(warnings[i].rfind(path_ + ": " + GetParam().warnings[i], 0), 0u) << warnings[i];
  }
  EXPECT_EQ(CountEntriesInPlane(GetParam().plane), GetParam().entries);
  EXPECT_EQ(kzr::iokit::EntryCount(), GetParam().allEntries != 0 ? GetParam().allEntries : GetParam().entries);
}

TEST_P(RealTextDumpTest, TreeNamesClassesAndPropertyCountsAreThoseOfTheText) {
  snapshot::RegistryModel model;
  ASSERT_FALSE(snapshot::ReadSnapshots({source_}, model));
  const std::vector<EntryLine> shown = EntryLinesOf(path_);
  // Checks the line scan itself: fewer lines than distinct entries would mean that it passed some
  // over. More are possible, as an entry with several parents has a line under each.
  ASSERT_GE(shown.size(), GetParam().entries);
  EXPECT_EQ(EntryLinesOf(model, GetParam().plane), shown);
}

TEST_P(RealTextDumpTest, ValuesReadAsTheTextShowsThem) {
  snapshot::RegistryModel model;
  ASSERT_FALSE(snapshot::ReadSnapshots({source_}, model));
  for (const ShownValue& shown : GetParam().values) {
    SCOPED_TRACE(std::string(shown.entry) + ": " + shown.key);
    const auto entry = std::find_if(model.entries.begin(), model.entries.end(), [&](const auto& e) { return e.name == shown.entry; });
    ASSERT_NE(entry, model.entries.end());
    const PropertyValue* value = snapshot::FindMember(*entry->properties.As<snapshot::PropertyDictionary>(), shown.key);
    ASSERT_NE(value, nullptr);
    if (shown.member) {
      const auto* array = value->As<snapshot::PropertyArray>();
      const PropertyValue* holder = array && !array->empty() ? &array->front() : value;
      ASSERT_TRUE(holder->Is<snapshot::PropertyDictionary>());
      value = snapshot::FindMember(*holder->As<snapshot::PropertyDictionary>(), shown.member);
      ASSERT_NE(value, nullptr) << shown.member;
    }
    EXPECT_EQ(*value, shown.value);
  }
}

// Under valgrind one dump runs; the others take the same paths.
KZR_INSTANTIATE_OVER_REAL_SAVES(SharedDumps, RealTextDumpTest, kDumps, &TextDumpFacts::file,
                                [](const testing::TestParamInfo<TextDumpFacts>& info) {
                                  std::string name = info.param.file;
                                  for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                                  return name.substr(0, name.size() - 4);
                                });

std::set<std::string> IdsIn(const std::string& path) {
  std::ifstream in(path);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  std::set<std::string> ids;
  for (size_t at = text.find(", id 0x"); at != std::string::npos; at = text.find(", id 0x", at + 1)) {
    // Skipping five characters passes ", id " and keeps the 0x; the set holds an id once even if
    // its entry is drawn under several parents.
    ids.insert(text.substr(at + 5, text.find_first_of(",>", at + 5) - at - 5));
  }
  return ids;
}

TEST_F(SnapshotTest, TwoPlanesOfOneMachineJoinByTheirIds) {
  if (RegistryDumpsFolder().empty()) GTEST_SKIP() << "no shared registry dumps";
  const std::string service = RegistryDumpsFolder() + "/ioreg-text/MacBookPro12,1-10.12.1-ioreg-l.txt";
  const std::string deviceTree = RegistryDumpsFolder() + "/ioreg-text/MacBookPro12,1-10.12.1-ioreg-l-IODeviceTree.txt";
  std::set<std::string> ids = IdsIn(service);
  const std::set<std::string> deviceTreeIds = IdsIn(deviceTree);
  ids.insert(deviceTreeIds.begin(), deviceTreeIds.end());
  ASSERT_FALSE(snapshot::LoadSnapshots({{service, ""}, {deviceTree, "IODeviceTree"}}));
  // Entries in both dumps share an id, so the size of the union is the number of entries after
  // joining; entries loaded twice would make the count larger.
  EXPECT_EQ(kzr::iokit::EntryCount(), ids.size());
  const kzr::iokit::EntryRef platform = kzr::iokit::FindEntry(0x100000112);
  ASSERT_TRUE(platform.IsValid());
  // The new handle is this test's to release. The name checks before the release are EXPECT, not
  // ASSERT, so that a failure still reaches it.
  const io_registry_entry_t handle = kzr::iokit::NewEntryHandle(platform);
  io_name_t inService = {}, inDeviceTree = {};
  EXPECT_EQ(IORegistryEntryGetNameInPlane(handle, "IOService", inService), KERN_SUCCESS);
  EXPECT_EQ(IORegistryEntryGetNameInPlane(handle, "IODeviceTree", inDeviceTree), KERN_SUCCESS);
  IOObjectRelease(handle);
  // One entry with a different name in each plane shows that the second dump added to the entry of
  // the first instead of making another.
  EXPECT_STREQ(inService, "MacBookPro12,1");
  EXPECT_STREQ(inDeviceTree, "/");
}

}  // namespace
}  // namespace kzr::snapshot_test
