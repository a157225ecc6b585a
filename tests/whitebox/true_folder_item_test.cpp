// The path route's use of the host's global method "GetTrueFolderItem": looked up once for the
// life of the loaded plug-in whether the host has it or not, and never before a conversion
// needs it; the host string made for the path unlocked on every way out of the call, also when
// the method throws.
#include <stdexcept>
#include <string>

#include "convert/folder_items.h"
#include "support/host_versions.h"
#include "whitebox/entry_interception.h"
#include "whitebox/folder_item_scene.h"
#include "whitebox/plugin_with_host.h"

namespace kzr::whitebox {
namespace {

using kzr::whitebox::operator<<;
using Kind = HostValue::Kind;

// The method can be absent in two ways: the host has no such global method, or it lacks the entry
// that looks global methods up. Both have to lead to the same fallback, so a row states only
// whether the method is found.
struct LookupCase {
  const char* name;
  std::set<std::string> missingEntries;
  std::set<std::string> missingMethods;
  bool found;
};

const LookupCase kLookupCases[] = {
    {"HostWithTheMethod", {}, {}, true},
    {"HostWithoutTheMethod", {}, {"GetTrueFolderItem"}, false},
    {"HostWithoutLoadGlobalMethod", {"REALLoadGlobalMethod"}, {}, false},
};

class TrueFolderItemLookupTest : public FolderItemSceneTest, public ::testing::WithParamInterface<LookupCase> {};

// Three conversions run against one host, so a lookup that was not remembered would show as a
// count above 1. The separate done flag matters when the lookup fails: the pointer stays null,
// which alone cannot tell "not looked up yet" from "not there".
TEST_P(TrueFolderItemLookupTest, TheMethodIsLookedUpOnceFoundOrNot) {
  const LookupCase& row = GetParam();
  host::Host& host = StartHost({.missingEntries = row.missingEntries, .missingMethods = row.missingMethods});
  OwnedURL root = scene().MakeURL("file:///");
  for (int conversion = 0; conversion < 3; ++conversion) {
    HostValue result = FolderItemScene::Read(host, FolderItemFromCFURL(root.get()));
    EXPECT_EQ(result.kind, Kind::kExistingItem);
    EXPECT_EQ(result.value, "/");
  }
  EXPECT_TRUE(doneGetTrueFolderItem);
  EXPECT_EQ(GetTrueFolderItem != nullptr, row.found);
  bool hasLoadGlobalMethod = row.missingEntries.count("REALLoadGlobalMethod") == 0;
  EXPECT_EQ(host.CallCount("REALLoadGlobalMethod"), hasLoadGlobalMethod ? 1 : 0);
  // The entry is looked up once even where the host lacks it, so this count is 1 in each row,
  // while the call count above drops to 0 without the entry.
  EXPECT_EQ(host.LookupCount("REALLoadGlobalMethod"), 1);
  EXPECT_EQ(host.CallCount("GetTrueFolderItem"), row.found ? 3 : 0);
  // Each conversion gets its item one way or the other: 3 and 0 calls with the method, 0 and 3
  // without it.
  EXPECT_EQ(host.CallCount("FolderItemFromFSSpec"), row.found ? 0 : 3);
}

INSTANTIATE_TEST_SUITE_P(Hosts, TrueFolderItemLookupTest, ::testing::ValuesIn(kLookupCases), RowName());

using TrueFolderItemTest = FolderItemSceneTest;

// An existing file, a missing one and a web address each give their own kind of result without the
// path route, which the root URL of the other tests does take.
TEST_F(TrueFolderItemTest, NoLookupIsMadeUntilAConversionTakesThePathRoute) {
  host::Host& host = CurrentHost();
  OwnedURL file = scene().MakeURL("file://{dir}/file.txt");
  OwnedURL missing = scene().MakeURL("file://{dir}/new.txt");
  OwnedURL web = scene().MakeURL("http://example.com/");
  EXPECT_EQ(FolderItemScene::Read(host, FolderItemFromCFURL(file.get())).kind, Kind::kExistingItem);
  EXPECT_EQ(FolderItemScene::Read(host, FolderItemFromCFURL(missing.get())).kind, Kind::kMissingItem);
  EXPECT_EQ(FolderItemScene::Read(host, FolderItemFromCFURL(web.get())).kind, Kind::kStringVariant);
  EXPECT_FALSE(doneGetTrueFolderItem);
  EXPECT_EQ(host.LookupCount("REALLoadGlobalMethod"), 0);
  EXPECT_EQ(FolderItemFromCFURL(nullptr), nullptr);
}

// How a call of the method ends.
enum class Ending { kFolderItem, kNil, kNativeException, kNoMethod };

struct UnlockCase {
  const char* name;
  Ending ending;
  // Expected calls of "FolderItemFromFSSpec": 0 when the method gives an item, 1 when the
  // conversion has to fall back.
  int specCalls;
};

const UnlockCase kUnlockCases[] = {
    {"MethodGivesAFolderItem", Ending::kFolderItem, 0},
    {"MethodGivesNil", Ending::kNil, 1},
    {"MethodThrows", Ending::kNativeException, 1},
    {"NoMethod", Ending::kNoMethod, 1},
};

class PathStringUnlockTest : public FolderItemSceneTest,
                             public ::testing::WithParamInterface<std::tuple<UnlockCase, HostVersion>> {};

TEST_P(PathStringUnlockTest, ThePathStringIsUnlockedWhateverTheMethodDoes) {
  const auto& [row, version] = GetParam();
  std::set<std::string> missingMethods;
  if (row.ending == Ending::kNoMethod) missingMethods.insert("GetTrueFolderItem");
  host::Host& host = StartHost({.version = version.version, .missingMethods = missingMethods});
  if (row.ending == Ending::kNil) host.FailCall("GetTrueFolderItem", 1);
  // A C++ exception from the host's method has to end inside the conversion, which then falls back
  // as it does for nil.
  if (row.ending == Ending::kNativeException) {
    ThrowOnNextCall("GetTrueFolderItem", [] { throw std::runtime_error("the host's method failed"); });
  }
  OwnedURL root = scene().MakeURL("file:///");
  // Cleared once the host has started and the URL is made, so the unlock count below covers the
  // conversion alone.
  ClearInterceptedCalls();
  HostValue result = FolderItemScene::Read(host, FolderItemFromCFURL(root.get()));
  EXPECT_EQ(result.kind, Kind::kExistingItem);
  EXPECT_EQ(result.value, "/");
  EXPECT_EQ(host.CallCount("FolderItemFromFSSpec"), row.specCalls);
  // Exactly one: none would leave the string locked, and two would give up a lock the conversion
  // does not hold.
  EXPECT_EQ(std::count(InterceptedCalls().begin(), InterceptedCalls().end(), "REALUnlockString"), 1);
  EXPECT_TRUE(host.TakeExceptions().empty()) << "nothing is raised";
}

INSTANTIATE_TEST_SUITE_P(Endings, PathStringUnlockTest,
                         ::testing::Combine(::testing::ValuesIn(kUnlockCases), ::testing::ValuesIn(kHostVersions)),
                         RowAndVersionName());

}  // namespace
}  // namespace kzr::whitebox
