// How the plug-in asks the resolver for each host service it uses, one row per entry: an entry
// looked up once keeps its first answer, also when the host lacks it; an entry that is retried
// is asked again on every use while the host has not supplied it; of a pair, the first name is
// asked first and the second is used when the first is missing. Each row names a use that has
// the plug-in need the entry (a retried one exactly once per use); a row without a use is needed
// at load.
//
// Rows still to come with the members that use them: the set procedure pair, the Variant
// entries, "newMemoryBlock" and "memoryBlockGetPtr", "REALLoadObjectMethod",
// "REALBuildStringWithEncoding" (16-bit and 32-bit text), "REALLoadGlobalMethod",
// "FolderItemFromFSSpec" and "REALFolderItemFromParentFSRef".
#include <gtest/gtest.h>

#include <ostream>

#include "registry/registry_test.h"
#include "strings/host_string.h"

namespace registry_test {
namespace {

enum class Rule { kOnce, kRetried };

struct EntryRow {
  const char* entry;
  const char* fallback;  // the second name of a pair, or null
  Rule rule;
  void (*use)(Host&);    // null: the entry is needed at load
  // False for the entries without which a host cannot keep its books (locks, handing back
  // string data): their missing case is not tried.
  bool triedMissing = true;
};

void PrintTo(const EntryRow& row, std::ostream* out) { *out << row.entry; }

ObjectRef NewRoot(Host& host) { return ModuleNode(host, "ServiceRoot"); }

void MakeRoot(Host& host) { NewRoot(host); }
void ListChildrenOfANewRoot(Host& host) { NodeList(host, NewRoot(host), "Children"); }
void CountChildren(Host& host) { IntegerProperty(host, NewRoot(host), "ChildCount"); }
void ReadName(Host& host) { StringProperty(host, NewRoot(host), "Name"); }
void ConvertAPlane(Host& host) { ModuleNode(host, "Root", {Value::Text("IOService")}); }

// Child(0) of a root whose list is already made, so that only the get procedure is needed.
void TakeFirstChild(Host& host) {
  ObjectRef root = NewRoot(host);
  IntegerProperty(host, root, "ChildCount");
  host.CallMethod(root, "Child", {Value::Integer(0)});
}

// One raise: Child(-1) of a root.
void RaiseOnce(Host& host) {
  host.CallMethod(NewRoot(host), "Child", {Value::Integer(-1)});
  host.TakeExceptions();
}

// A class name in ISO Latin-1 that is not ASCII: read through the host's string data.
void MatchALatin1Name(Host& host) {
  kzr::host::StringRef name = kzr::host::StringRef::Adopt(
      kzr::host::NewString("Caf\xE9", 4, kzr::host::kEncodingISOLatin1, false));
  host.CallModule("IORegistryKZR", "MatchingServices", {Value::String(name)});
}

const EntryRow kEntryRows[] = {
    {"REALGetRBVersion", nullptr, Rule::kOnce, nullptr},
    {"RegisterPluginVersion", nullptr, Rule::kOnce, nullptr},
    {"PluginRegisterClass", nullptr, Rule::kOnce, nullptr},
    {"PluginRegisterModule", nullptr, Rule::kOnce, nullptr},
    {"PluginNewInstance", nullptr, Rule::kOnce, MakeRoot},
    {"REALLockObject", nullptr, Rule::kOnce, ListChildrenOfANewRoot, false},
    {"REALUnlockObject", nullptr, Rule::kOnce, ListChildrenOfANewRoot, false},
    {"REALLockString", nullptr, Rule::kOnce, MakeRoot, false},
    {"REALUnlockString", nullptr, Rule::kOnce, MakeRoot, false},
    {"RuntimeRaiseException", nullptr, Rule::kOnce, RaiseOnce},
    {"REALSetPropValueString", nullptr, Rule::kRetried, RaiseOnce},
    {"REALSetPropValueInteger", "REALSetPropValueInt", Rule::kRetried, RaiseOnce},
    {"RuntimeArrayCreateSingleDimBoundedArray", nullptr, Rule::kOnce, ListChildrenOfANewRoot},
    {"RuntimeUBound", nullptr, Rule::kOnce, CountChildren},
    {"PluginObjectArrayInsertProc", "RuntimeArrayDirectGetInsertProc", Rule::kRetried, ListChildrenOfANewRoot},
    {"PluginObjectArrayGetProc", "RuntimeArrayDirectGetGetProc", Rule::kRetried, TakeFirstChild},
    {"REALBuildString", nullptr, Rule::kOnce, MakeRoot},
    {"REALSetStringEncoding", nullptr, Rule::kOnce, MakeRoot},
    {"REALConvertString", nullptr, Rule::kOnce, ConvertAPlane},
    {"REALGetStringEncoding", nullptr, Rule::kOnce, ReadName},
    {"PluginGetStringData", nullptr, Rule::kOnce, MatchALatin1Name},
    {"PluginDisposeStringData", nullptr, Rule::kOnce, MatchALatin1Name, false},
};

// The rows that `keep` accepts.
std::vector<EntryRow> RowsWhere(bool (*keep)(const EntryRow&)) {
  std::vector<EntryRow> rows;
  for (const EntryRow& row : kEntryRows) {
    if (keep(row)) rows.push_back(row);
  }
  return rows;
}

std::string RowName(const testing::TestParamInfo<EntryRow>& info) { return info.param.entry; }

class HostEntryLookupTest : public RegistryTest, public testing::WithParamInterface<EntryRow> {
 protected:
  // Has the plug-in use the row's entry twice; gives the lookups of `name` that the uses made.
  int LookupsOfTwoUses(Host& host, const char* name) {
    const int before = host.LookupCount(name);
    for (int use = 0; use < 2 && GetParam().use != nullptr; ++use) GetParam().use(host);
    return host.LookupCount(name) - before;
  }
};

using MissingHostEntryLookupTest = HostEntryLookupTest;
using MissingPairLookupTest = HostEntryLookupTest;

TEST_P(HostEntryLookupTest, APresentEntryIsLookedUpOnceAndUsed) {
  const EntryRow& row = GetParam();
  Host host({.version = 2019.1});
  LookupsOfTwoUses(host, row.entry);
  EXPECT_EQ(host.LookupCount(row.entry), 1);
  EXPECT_GT(host.CallCount(row.entry), 0) << "the use does not reach the entry";
  if (row.fallback != nullptr) {
    EXPECT_EQ(host.LookupCount(row.fallback), 0) << "the first name answered";
  }
}

// A host lacking `missing`; one that lacks "REALGetRBVersion" reports no version, so it reads
// the tables in the layout of hosts without one.
kzr::host::HostConfig HostLacking(std::set<std::string> missing) {
  const bool versionless = missing.count("REALGetRBVersion") != 0;
  return {.version = versionless ? std::nullopt : std::optional<double>(2019.1), .missingEntries = std::move(missing)};
}

TEST_P(MissingHostEntryLookupTest, IsAskedAsItsRuleSays) {
  const EntryRow& row = GetParam();
  Host host(HostLacking({row.entry}));
  const int lookups = LookupsOfTwoUses(host, row.entry);
  if (row.fallback != nullptr) {
    EXPECT_EQ(host.LookupCount(row.entry), 1) << "the second name answered and is kept";
    EXPECT_EQ(host.LookupCount(row.fallback), 1);
    EXPECT_GE(host.CallCount(row.fallback), 2) << "the second name serves every use";
  } else if (row.rule == Rule::kRetried) {
    EXPECT_EQ(lookups, 2) << "asked again on each use";
  } else {
    EXPECT_EQ(host.LookupCount(row.entry), 1) << "the first answer, null, is final";
  }
}

TEST_P(MissingPairLookupTest, BothNamesAreAskedOnEveryUse) {
  const EntryRow& row = GetParam();
  Host host(HostLacking({row.entry, row.fallback}));
  const int fallbackBefore = host.LookupCount(row.fallback);
  EXPECT_EQ(LookupsOfTwoUses(host, row.entry), 2);
  EXPECT_EQ(host.LookupCount(row.fallback) - fallbackBefore, 2);
}

INSTANTIATE_TEST_SUITE_P(Entries, HostEntryLookupTest, testing::ValuesIn(kEntryRows), RowName);
INSTANTIATE_TEST_SUITE_P(Entries, MissingHostEntryLookupTest,
                         testing::ValuesIn(RowsWhere([](const EntryRow& row) { return row.triedMissing; })), RowName);
INSTANTIATE_TEST_SUITE_P(Pairs, MissingPairLookupTest,
                         testing::ValuesIn(RowsWhere([](const EntryRow& row) { return row.fallback != nullptr; })),
                         RowName);

}  // namespace
}  // namespace registry_test
