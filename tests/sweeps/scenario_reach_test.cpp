// What the sound run of the scenario reaches, so that the sweeps over it sweep what they claim:
// every kind of result a conversion gives (each scalar, containers, Dates, MemoryBlocks, the four
// routes of FolderItems and the URL's text, sibling wrappers and nil), the exceptions of Child, of
// a node without an entry and of data too large for a MemoryBlock, the drive walks, the
// statistics keys, the accelerator's statistics, class names and names at the limits of I/O Kit's
// name buffers (and a path that comes from the path buffer), and every I/O Kit and File Manager
// function the plug-in calls.
#include <CoreGraphics/CoreGraphics.h>
#include <FileManagerStandIn.h>
#include <IOKitStandIn.h>

#include <string>
#include <utility>
#include <vector>

#include "support/host_versions.h"
#include "sweeps/sweep_test.h"

namespace sweeps {
namespace {

// The numbers are child indexes from the root down: child 0, its child 0, that one's child 2, and
// its child 1, which is the node the table expects to be named "SampleSSD". Each nested key or
// index is appended to this prefix. It must stay above kReached, whose initializer reads it.
const std::string kEveryValue = "ServiceRoot/0/0/2/1 Properties{String \"every value\"}";

// Places and what the sound run shows there; "{folder}" stands for the scenario's folder.
const std::vector<std::pair<std::string, std::string>> kReached = {
    {"Present", "Boolean true"},
    {"ServiceRoot/0/0/2/1 Name", "String \"SampleSSD\" [ASCII]"},
    {kEveryValue + "{String \"true\"}", "Boolean true"},
    {kEveryValue + "{String \"int8\"}", "Integer -5"},
    {kEveryValue + "{String \"int64\"}", "Int64 5000000000"},
    {kEveryValue + "{String \"float32\"}", "Double 1.5"},
    {kEveryValue + "{String \"text\"}", "String \"caf\xC3\xA9 \xE2\x82\xAC\""},
    {kEveryValue + "{String \"long text\"}", "String \"" + std::string(150, 'w') + "\""},
    {kEveryValue + "{String \"empty text\"}", "nil"},
    {kEveryValue + "{String \"data\"}", "MemoryBlock 00ff6869"},
    {kEveryValue + "{String \"empty data\"}", "nil"},
    {kEveryValue + "{String \"date\"}", "Date 2004-03-03 09:46:40"},
    {kEveryValue + "{String \"null\"}", "nil"},
    {kEveryValue + "{Integer 42}", "String \"a key that is a number\""},
    {kEveryValue + "{String \"array\"}[2]{String \"list\"}[1][0]", "Boolean true"},
    {kEveryValue + "{String \"empty array\"}#", "count 0"},
    {kEveryValue + "{String \"dictionary\"}{String \"date\"}", "Date 2001-01-01 00:00:00"},
    {kEveryValue + "{String \"file\"}", "FolderItem {folder}/notes.txt"},
    {kEveryValue + "{String \"folder\"}", "FolderItem {folder}/sub"},
    {kEveryValue + "{String \"volume\"}", "FolderItem /"},
    {kEveryValue + "{String \"missing file\"}", "FolderItem {folder}/cafe\xCC\x81.txt"},
    {kEveryValue + "{String \"missing folder\"}", "String \"file://{folder}/gone/x.txt\""},
    {kEveryValue + "{String \"web\"}", "String \"http://example.com/a?b=1\""},
    {kEveryValue + "{String \"uuid\"}", "<CFUUIDKZR> of type " + std::to_string(CFUUIDGetTypeID())},
    {kEveryValue + "{String \"image\"}", "<CGImageKZR> of type " + std::to_string(CGImageGetTypeID())},
    {kEveryValue + "{String \"foreign\"}", "<CFObjectKZR> of type 500"},
    {kEveryValue + "{String \"type one\"}", "nil"},
    {"ServiceRoot/0/0/2/0 Properties raised",
     "OutOfMemoryException: Failed to allocate a memoryblock with 2147483647 bytes in size.\n"},
    {"ServiceRoot/0/0/2/0 Properties{String \"DisplayVendorID\"}", "Integer 1552"},
    {"ServiceRoot/0/0/1 Child(-1) raised",
     "OutOfBoundsException: Parameter index to method Child is too small. Range is 0 to 2, but value is -1.\n"},
    {"ServiceRoot/0/0/1 Child(2) is", "Children[2]"},
    {"ServiceRoot/0/0/1 Child(3) raised",
     "OutOfBoundsException: Parameter index to method Child is too big. Range is 0 to 2, but value is 3.\n"},
    {"ServiceRoot/0/0/2/0 Parents[1]", "String \"SATA\" [ASCII]"},
    {"DeviceRoot/0/0 Path", "String \"IODeviceTree:/pci@0\""},
    {"USBRoot/0 Name", "String \"" + kTooLongName.substr(0, 127) + "\" [ASCII]"},
    {"host-made Name raised", "NilObjectException: Service is nil.\n"},
    {"host-made DataCount", "count -1"},
    {"match IOPCIDévice/0 Name", "String \"accented\" [ASCII]"},
    {"match nil", "count 0"},
    {"PerformanceStatistics{String \"Device Utilization %\"}", "Integer 47"},
    {"iterator A gave disk0", "count 2"},
    {"iterator A gave disk1", "count 2"},
    {"iterator B gave disk0", "count 1"},
    {"second kIOBlockStorageDriverStatisticsTotalWriteTimeKey", "<CFStringKZR> \"Total Time (Write)\""},
    {"first closed Handle", "Integer 0"},
    {"ServiceRoot/0/0/2/0 IOClass", "String \"" + kLongestClassName + "\" [ASCII]"},
    {"ServiceRoot/0/0/2/0 Name", "String \"" + kLongestUTF8Name + "\""},
    {"ServiceRoot/0/0/2/0 Path", "String \"IOService:/PCI0@0/GFX0@2/" + kLongestUTF8Name + "\""},
    {"ServiceRoot/0/0/0 IOClass", "String \"" + kTooLongClassName.substr(0, 127) + "\" [ASCII]"},
    {"ServiceRoot/0/0/0 Name", "String \"" + kTooLongName.substr(0, 127) + "\" [ASCII]"},
    {"ServiceRoot/0/0/0 Path", "String \"IOService:/PCI0@0/" + kTooLongName + "@1d\" [ASCII]"},
};

// Puts the scenario's folder, known only once the test runs, in place of the mark. Only the first
// mark is replaced, so a text in the table may hold one at most; a text without a mark comes back
// as it is. With the folder "/tmp/s", "FolderItem {folder}/notes.txt" has its mark at 11 and
// becomes "FolderItem /tmp/s/notes.txt".
std::string Expanded(std::string text, const std::string& folder) {
  const size_t at = text.find("{folder}");
  // sizeof counts the literal's closing NUL, so one is taken off to replace just the 8 characters
  // of the mark.
  return at == std::string::npos ? text : text.replace(at, sizeof "{folder}" - 1, folder);
}

class ScenarioReachTest : public SweepTest, public testing::WithParamInterface<kzr::HostVersion> {};

// Pins the lengths that the table's texts rest on. I/O Kit's name buffers hold 128 bytes, the last
// for the NUL: 127 bytes just fit, and 128 are one too many. That is why kReached cuts the two
// longer names with substr(0, 127), yet expects all 200 bytes of kTooLongName in a Path. The sizes
// are bytes, not characters, which matters for the UTF-8 name.
TEST(ScenarioNamesTest, MeetTheLimitsOfTheNameBuffers) {
  EXPECT_EQ(kLongestClassName.size(), 127u);
  EXPECT_EQ(kLongestUTF8Name.size(), 127u);
  EXPECT_EQ(kTooLongClassName.size(), 128u);
  EXPECT_EQ(kTooLongName.size(), 200u);
}

TEST_P(ScenarioReachTest, TheSoundRunReachesEveryKindOfResult) {
  // Every sibling class is registered, because the table expects wrappers such as <CFUUIDKZR> and
  // <CGImageKZR>.
  Host host({.version = GetParam().version, .siblings = kzr::host::SiblingClasses::kAll});
  // The File Manager's counts outlast a single host, so they go back to zero before the run;
  // otherwise calls of an earlier test could satisfy the checks at the end.
  kzr::fm::ResetCallCounts();
  const Observations seen = RunBalanced(host, "the sound run");
  for (const auto& [place, text] : kReached) {
    const auto found = seen.find(place);
    // Ends the test when a place is missing, since the next line reads through the iterator. A
    // wrong text only fails its own check, so one run shows all of them up to a missing place.
    ASSERT_NE(found, seen.end()) << place;
    EXPECT_EQ(found->second, Expanded(text, Files().path())) << place;
  }
  // Checked apart from the table because it lies under the deep path, which Expanded does not fill
  // in. The %E9 of the URL comes back as the single byte E9.
  EXPECT_EQ(seen.at(kEveryValue + "{String \"deep file\"}"), "FolderItem " + Files().deepPath() + "/caf\xE9");
  // Exactly one call: a second would mean that another value took this route too, or that the deep
  // file was converted twice.
  EXPECT_EQ(host.CallCount("FolderItemFromFSSpec"), 1) << "the deep file's FSSpec route";
  // The fault sweep fails the nth of all I/O Kit calls without naming functions, so it covers one
  // of these only if the scenario calls it. How often does not matter here.
  for (const char* function :
       {"IOObjectRelease", "IOObjectGetClass", "IOObjectGetRetainCount", "IOIteratorNext", "IOIteratorReset",
        "IOServiceMatching", "IOServiceGetMatchingServices", "IOServiceGetBusyState", "IORegistryGetRootEntry",
        "IORegistryEntryGetChildIterator", "IORegistryEntryGetParentIterator", "IORegistryEntryGetNameInPlane",
        "IORegistryEntryCopyPath", "IORegistryEntryCreateCFProperties"}) {
    EXPECT_GT(kzr::iokit::CallCount(function), 0) << function;
  }
  // The fault sweep fails each of these three by name, and reports a function that the scenario
  // does not call.
  for (const char* function : {"FSPathMakeRef", "FSGetCatalogInfo", "FSRefMakePath"}) {
    EXPECT_GT(kzr::fm::CallCount(function), 0) << function;
  }
}

// One host below 2017.0 and one above it, so the same table has to hold on both sides of that
// version.
INSTANTIATE_TEST_SUITE_P(Hosts, ScenarioReachTest,
                         testing::Values(kzr::HostVersion{"2013_0", 2013.0}, kzr::HostVersion{"2019_1", 2019.1}),
                         kzr::HostVersionName);

}  // namespace
}  // namespace sweeps
