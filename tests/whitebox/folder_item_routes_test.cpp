// FolderItemFromCFURL as a table of URLs against host configurations, on every host version:
// each row the host value that comes back (a FolderItem and its path, or a String Variant and
// its text) and the route that gave it, told by the host entries called.
#include <CFStandIn.h>
#include <CoreServices/CoreServices.h>
#include <FileManagerStandIn.h>

#include <set>
#include <string>

#include "convert/folder_items.h"
#include "support/host_versions.h"
#include "whitebox/folder_item_scene.h"
#include "whitebox/plugin_with_host.h"

namespace kzr::whitebox {
namespace {

using kzr::whitebox::operator<<;
using Kind = HostValue::Kind;

// A call made to fail once: in the CF stand-in, the File Manager stand-in or the host.
struct Fault {
  enum class Where { kNowhere, kCoreFoundation, kFileManager, kHost };
  Where where = Where::kNowhere;
  const char* function = nullptr;
  // Counts calls from the moment of arming. With 2 for "FSGetCatalogInfo" the first call succeeds
  // and the second, the one for the name, fails.
  int nth = 1;
};

// How often the host entries of each route were called.
struct RouteCalls {
  // The counts tell the routes apart where the resulting FolderItem is the same. They also hold
  // attempts that failed: a route tried without success keeps its 1, and the next route adds its
  // own.
  int parent = 0;          // "REALFolderItemFromParentFSRef"
  int path = 0;            // the File Manager's FSRefMakePath
  int loadGlobal = 0;      // "REALLoadGlobalMethod"
  int trueFolderItem = 0;  // the global method "GetTrueFolderItem"
  int fsSpec = 0;            // "FolderItemFromFSSpec"
};

// Rows name their members, which must follow the order declared here. Members with a default may
// be left out, so a row shows just what sets it apart.
struct RouteCase {
  const char* name;
  std::string url;  // "{dir}": the scene's folder, "{deep}": its deep folder
  const char* base = nullptr;
  std::set<std::string> missingEntries = {};
  std::set<std::string> missingMethods = {};
  Fault fault = {};
  Kind kind;
  std::string value;  // the FolderItem's path or the Variant's text, placeholders as in `url`
  RouteCalls calls;
};

// Longer than the 255 UTF-16 units a File Manager name can hold, so the row that uses it expects
// the first 255.
const std::string kLongName(300, 'n');
// Builds names whose length changes with decomposition. "%C3%A9" 150 times is 150 units, but 300
// once each accent stands alone; cut at 255 units, that leaves 127 whole pairs (254 units) and a
// bare "e".
std::string Repeated(const std::string& text, int times) {
  std::string repeated;
  for (int i = 0; i < times; ++i) repeated += text;
  return repeated;
}

// The rows follow one order of attempts: the parent route, then the path with GetTrueFolderItem,
// then the FSSpec, and last the URL's text as a String Variant. A path that cannot be made skips
// the global method and goes straight to the FSSpec. A name of 254 letters and a surrogate pair
// has 256 units; cut at 255 it ends in half a pair, and the row expects the URL text instead of a
// FolderItem.
const RouteCase kRouteCases[] = {
    {.name = "ExistingFile", .url = "file://{dir}/file.txt", .kind = Kind::kExistingItem,
     .value = "{dir}/file.txt", .calls = {.parent = 1}},
    {.name = "ExistingFolderWithATrailingSlash", .url = "file://{dir}/dir/", .kind = Kind::kExistingItem,
     .value = "{dir}/dir", .calls = {.parent = 1}},
    {.name = "ExistingFileOnAHostWithoutTheParentEntry", .url = "file://{dir}/file.txt",
     .missingEntries = {"REALFolderItemFromParentFSRef"}, .kind = Kind::kStringVariant,
     .value = "file://{dir}/file.txt", .calls = {}},
    {.name = "VolumeRoot", .url = "file:///", .kind = Kind::kExistingItem, .value = "/",
     .calls = {.path = 1, .loadGlobal = 1, .trueFolderItem = 1}},
    {.name = "VolumeRootWhenGetTrueFolderItemGivesNil", .url = "file:///",
     .fault = {Fault::Where::kHost, "GetTrueFolderItem"}, .kind = Kind::kExistingItem, .value = "/",
     .calls = {.path = 1, .loadGlobal = 1, .trueFolderItem = 1, .fsSpec = 1}},
    {.name = "VolumeRootOnAHostWithoutTheMethod", .url = "file:///", .missingMethods = {"GetTrueFolderItem"},
     .kind = Kind::kExistingItem, .value = "/", .calls = {.path = 1, .loadGlobal = 1, .fsSpec = 1}},
    {.name = "VolumeRootOnAHostWithoutLoadGlobalMethod", .url = "file:///",
     .missingEntries = {"REALLoadGlobalMethod"}, .kind = Kind::kExistingItem, .value = "/",
     .calls = {.path = 1, .fsSpec = 1}},
    {.name = "MountPoint", .url = "file:///proc/", .kind = Kind::kExistingItem, .value = "/proc",
     .calls = {.path = 1, .loadGlobal = 1, .trueFolderItem = 1}},
    {.name = "VolumeRootWhenItsPathCannotBeMade", .url = "file:///",
     .fault = {Fault::Where::kFileManager, "FSRefMakePath"}, .kind = Kind::kExistingItem, .value = "/",
     .calls = {.path = 1, .fsSpec = 1}},
    {.name = "VolumeRootOnAHostWithoutAnyRoute", .url = "file:///",
     .missingEntries = {"REALLoadGlobalMethod", "FolderItemFromFSSpec"}, .kind = Kind::kStringVariant,
     .value = "file:///", .calls = {.path = 1}},
    {.name = "ExistingFileWhoseNameCannotBeRead", .url = "file://{dir}/file.txt",
     .fault = {Fault::Where::kFileManager, "FSGetCatalogInfo", 2}, .kind = Kind::kExistingItem,
     .value = "{dir}/file.txt", .calls = {.path = 1, .loadGlobal = 1, .trueFolderItem = 1}},
    {.name = "ExistingFileWhoseFSRefCannotBeHad", .url = "file://{dir}/file.txt",
     .fault = {Fault::Where::kCoreFoundation, "CFURLGetFSRef"}, .kind = Kind::kExistingItem,
     .value = "{dir}/file.txt", .calls = {.parent = 1}},
    {.name = "MissingFileInAnExistingFolder", .url = "file://{dir}/new%20file.txt", .kind = Kind::kMissingItem,
     .value = "{dir}/new file.txt", .calls = {.parent = 1}},
    {.name = "MissingFileWithPrecomposedAccents", .url = "file://{dir}/Caf%C3%A9%20cr%C3%A8me",
     .kind = Kind::kMissingItem, .value = "{dir}/Cafe\xCC\x81 cre\xCC\x80me", .calls = {.parent = 1}},
    {.name = "MissingFileOf300Units", .url = "file://{dir}/" + kLongName, .kind = Kind::kMissingItem,
     .value = "{dir}/" + kLongName.substr(0, 255), .calls = {.parent = 1}},
    {.name = "MissingFileDecomposedPast255Units", .url = "file://{dir}/" + Repeated("%C3%A9", 150),
     .kind = Kind::kMissingItem, .value = "{dir}/" + Repeated("e\xCC\x81", 127) + "e", .calls = {.parent = 1}},
    {.name = "MissingFileWithoutADecomposedCopy", .url = "file://{dir}/caf%C3%A9",
     .fault = {Fault::Where::kCoreFoundation, "CFStringCreateMutableCopy"}, .kind = Kind::kMissingItem,
     .value = "{dir}/caf\xC3\xA9", .calls = {.parent = 1}},
    {.name = "MissingFileCutInsideACharacterPair", .url = "file://{dir}/" + std::string(254, 'a') + "%F0%9F%98%80",
     .kind = Kind::kStringVariant, .value = "file://{dir}/" + std::string(254, 'a') + "%F0%9F%98%80",
     .calls = {.parent = 1}},
    {.name = "MissingFileWithControlCharacters", .url = "file://{dir}/x%01%7F%1By", .kind = Kind::kMissingItem,
     .value = "{dir}/x\x01\x7F\x1By", .calls = {.parent = 1}},
    {.name = "MissingFolder", .url = "file://{dir}/new%20folder/", .kind = Kind::kMissingItem,
     .value = "{dir}/new folder", .calls = {.parent = 1}},
    {.name = "MissingFileInAMissingFolder", .url = "file://{dir}/nowhere/file.txt", .kind = Kind::kStringVariant,
     .value = "file://{dir}/nowhere/file.txt", .calls = {}},
    {.name = "MissingFileWhoseParentURLCannotBeMade", .url = "file://{dir}/new.txt",
     .fault = {Fault::Where::kCoreFoundation, "CFURLCreateCopyDeletingLastPathComponent"},
     .kind = Kind::kStringVariant, .value = "file://{dir}/new.txt", .calls = {}},
    {.name = "MissingFileWhoseNameCannotBeHad", .url = "file://{dir}/new.txt",
     .fault = {Fault::Where::kCoreFoundation, "CFURLCopyLastPathComponent"}, .kind = Kind::kStringVariant,
     .value = "file://{dir}/new.txt", .calls = {}},
    {.name = "ParentIsAFile", .url = "file://{dir}/file.txt/child", .kind = Kind::kStringVariant,
     .value = "file://{dir}/file.txt/child", .calls = {.parent = 1}},
    {.name = "WebAddress", .url = "http://example.com/a/b.html?q=1", .kind = Kind::kStringVariant,
     .value = "http://example.com/a/b.html?q=1", .calls = {}},
    {.name = "SecureWebAddress", .url = "https://example.com/", .kind = Kind::kStringVariant,
     .value = "https://example.com/", .calls = {}},
    {.name = "WebAddressWithoutAnAbsoluteURL", .url = "https://example.com/",
     .fault = {Fault::Where::kCoreFoundation, "CFURLCopyAbsoluteURL"}, .kind = Kind::kNil, .value = "",
     .calls = {}},
    {.name = "WebAddressOnAHostWithoutStringToVariant", .url = "https://example.com/",
     .missingEntries = {"StringToVariant"}, .kind = Kind::kNil, .value = "", .calls = {}},
    {.name = "RelativeExistingFileWithABase", .url = "dir/../file.txt", .base = "file://{dir}/",
     .kind = Kind::kExistingItem, .value = "{dir}/file.txt", .calls = {.parent = 1}},
    {.name = "RelativeMissingFileWithABase", .url = "new.txt", .base = "file://{dir}/dir/",
     .kind = Kind::kMissingItem, .value = "{dir}/dir/new.txt", .calls = {.parent = 1}},
    {.name = "RelativeFileInAMissingFolderWithABase", .url = "nowhere/file.txt", .base = "file://{dir}/",
     .kind = Kind::kStringVariant, .value = "file://{dir}/nowhere/file.txt", .calls = {}},
    {.name = "ExistingNameWithControlCharacters", .url = "file://{dir}/a%01%1Fb", .kind = Kind::kExistingItem,
     .value = "{dir}/a\x01\x1F" "b", .calls = {.parent = 1}},
    {.name = "ExistingNameThatIsNotUTF8", .url = "file://{dir}/caf%E9", .kind = Kind::kExistingItem,
     .value = "{dir}/caf\xE9", .calls = {.path = 1, .loadGlobal = 1, .trueFolderItem = 1}},
    {.name = "MissingNameThatIsNotUTF8", .url = "file://{dir}/new%E9", .kind = Kind::kStringVariant,
     .value = "file://{dir}/new%E9", .calls = {}},
    {.name = "DeepFile", .url = "file://{deep}/leaf.txt", .kind = Kind::kExistingItem,
     .value = "{deep}/leaf.txt", .calls = {.parent = 1}},
    {.name = "DeepFileWhoseNameCannotBeRead", .url = "file://{deep}/leaf.txt",
     .fault = {Fault::Where::kFileManager, "FSGetCatalogInfo", 2}, .kind = Kind::kExistingItem,
     .value = "{deep}/leaf.txt", .calls = {.path = 1, .fsSpec = 1}},
    {.name = "DeepMissingFile", .url = "file://{deep}/new.txt", .kind = Kind::kMissingItem,
     .value = "{deep}/new.txt", .calls = {.parent = 1}},
    // The path route's 4,096-byte buffer holds a path of 4,095 bytes and its zero; one byte more
    // does not fit, and the FSSpec route gives the FolderItem.
    {.name = "LongestPathThePathBufferHolds", .url = "file://{path4095}",
     .fault = {Fault::Where::kFileManager, "FSGetCatalogInfo", 2}, .kind = Kind::kExistingItem,
     .value = "{path4095}", .calls = {.path = 1, .loadGlobal = 1, .trueFolderItem = 1}},
    {.name = "PathOneByteBeyondThePathBuffer", .url = "file://{path4096}",
     .fault = {Fault::Where::kFileManager, "FSGetCatalogInfo", 2}, .kind = Kind::kExistingItem,
     .value = "{path4096}", .calls = {.path = 1, .fsSpec = 1}},
};

// Rows over /proc need it to be a mount point, as it is on Linux.
bool ProcIsAMountPoint() {
  // The root folder of a volume has the node ID fsRtDirID, so "/proc" has it only when something
  // is mounted there. The order of the conditions matters: the reference is filled by the first
  // call and the node ID by the second, and neither is read after a failure.
  FSRef ref;
  FSCatalogInfo info;
  return FSPathMakeRef(reinterpret_cast<const UInt8*>("/proc"), &ref, nullptr) == noErr &&
         FSGetCatalogInfo(&ref, kFSCatInfoNodeID, &info, nullptr, nullptr, nullptr) == noErr && info.nodeID == fsRtDirID;
}

// Passes the row's fault to the side that owns the function. A row without one returns first, as
// its function name is null.
void ArmFault(host::Host& host, const Fault& fault) {
  switch (fault.where) {
    case Fault::Where::kNowhere: return;
    case Fault::Where::kCoreFoundation: cf::FailCall(fault.function, fault.nth); return;
    case Fault::Where::kFileManager: fm::FailCall(fault.function, fault.nth); return;
    case Fault::Where::kHost: host.FailCall(fault.function, fault.nth); return;
  }
}

class FolderItemRouteTest : public FolderItemSceneTest,
                            public ::testing::WithParamInterface<std::tuple<RouteCase, HostVersion>> {
 protected:
  void TearDown() override {
    cf::ClearFaults();
    fm::ClearFaults();
    FolderItemSceneTest::TearDown();
  }
};

TEST_P(FolderItemRouteTest, TheRouteThatWorksGivesTheHostValue) {
  const auto& [row, version] = GetParam();
  // Checked before a host is started: without the mount the row's folder would be an ordinary one
  // and take the parent route.
  if (row.url.find("/proc") != std::string::npos && !ProcIsAMountPoint()) GTEST_SKIP() << "/proc is no mount point";
  host::Host& host = StartHost(
      {.version = version.version, .missingEntries = row.missingEntries, .missingMethods = row.missingMethods});
  // Made before the fault is armed, so that building the URL cannot use up the failure meant for
  // FolderItemFromCFURL.
  OwnedURL url = scene().MakeURL(row.url, row.base);
  // Without a URL the rest would test nothing, so the test stops and shows the expanded text.
  ASSERT_TRUE(url) << scene().Expand(row.url, true);
  ArmFault(host, row.fault);
  // The File Manager's counts outlive a test and include the scene's own calls, so they start from
  // zero here. The host's counts belong to the host just started.
  fm::ResetCallCounts();
  HostValue result = FolderItemScene::Read(host, FolderItemFromCFURL(url.get()));
  EXPECT_EQ(result.kind, row.kind);
  // A String Variant holds URL text, so its placeholders are expanded as they are for `url` above;
  // a FolderItem's value is expanded as a plain path.
  EXPECT_EQ(result.value, scene().Expand(row.value, row.kind == Kind::kStringVariant));
  // The five counts must match exactly, zeros included: a route tried needlessly fails the row
  // even when the value is right.
  EXPECT_EQ(host.CallCount("REALFolderItemFromParentFSRef"), row.calls.parent);
  EXPECT_EQ(fm::CallCount("FSRefMakePath"), row.calls.path);
  EXPECT_EQ(host.CallCount("REALLoadGlobalMethod"), row.calls.loadGlobal);
  EXPECT_EQ(host.CallCount("GetTrueFolderItem"), row.calls.trueFolderItem);
  EXPECT_EQ(host.CallCount("FolderItemFromFSSpec"), row.calls.fsSpec);
  if (row.fault.where != Fault::Where::kNowhere && row.fault.where != Fault::Where::kHost) {
    EXPECT_EQ(cf::InjectedFaultCount() + fm::InjectedFaultCount(), 1) << "the fault fired";
  }
}

// Each row runs on every host version with the same expectations, so a route that depended on the
// version would fail here.
INSTANTIATE_TEST_SUITE_P(URLs, FolderItemRouteTest,
                         ::testing::Combine(::testing::ValuesIn(kRouteCases), ::testing::ValuesIn(kHostVersions)),
                         RowAndVersionName());

}  // namespace
}  // namespace kzr::whitebox
