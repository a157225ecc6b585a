// The resolver and the entry books: every entry the plug-in may ask for is there unless the
// configuration lacks it, lookups are counted per name (unknown names included), and a host can
// answer nothing at all.
#include "plugin_side.h"
#include "support/balanced_books.h"

namespace kzr::host {
namespace {

// Two tests walk this list, one expecting every name to resolve and the other expecting none to. A
// name may stand here only once, because the first test requires a lookup count of exactly 1 right
// after resolving it.
const char* const kEveryEntry[] = {
    "REALGetRBVersion", "RegisterPluginVersion", "PluginRegisterClass", "PluginRegisterModule",
    "PluginNewInstance", "REALLockObject", "REALUnlockObject", "REALLockString", "REALUnlockString",
    "RuntimeRaiseException", "REALSetPropValueString", "REALSetPropValueInteger", "REALSetPropValueInt",
    "RuntimeArrayCreateSingleDimBoundedArray", "RuntimeUBound", "PluginObjectArrayInsertProc",
    "RuntimeArrayDirectGetInsertProc", "PluginObjectArrayGetProc", "RuntimeArrayDirectGetGetProc",
    "PluginObjectArraySetProc", "RuntimeArrayDirectGetSetProc", "REALBuildString", "REALBuildStringWithEncoding",
    "REALSetStringEncoding", "REALConvertString", "REALGetStringEncoding", "PluginGetStringData",
    "PluginDisposeStringData",
};

using ResolverTest = BalancedBooksTest;

TEST_F(ResolverTest, EveryEntryIsThereAndEachLookupIsCounted) {
  // A version is needed here: without one the host has no "REALGetRBVersion" and the loop would
  // fail on it.
  Host host({.version = 2013.0, .loadPlugin = false});
  for (const char* name : kEveryEntry) {
    EXPECT_NE(host.Resolve(name), nullptr) << name;
    EXPECT_EQ(host.LookupCount(name), 1) << name;
  }
  EXPECT_EQ(host.Resolve("REALNoSuchEntry"), nullptr);
  EXPECT_EQ(host.Resolve("REALNoSuchEntry"), nullptr);
  EXPECT_EQ(host.LookupCount("REALNoSuchEntry"), 2);
  EXPECT_EQ(host.Resolve(nullptr), nullptr);
  // A null name gets a null answer and is counted under this placeholder.
  EXPECT_EQ(host.LookupCount("(null)"), 1);
}

TEST_F(ResolverTest, MissingEntriesAreUnknownToTheResolver) {
  Host host({.version = 2013.0, .missingEntries = {"REALSetPropValueInteger", "PluginNewInstance"}, .loadPlugin = false});
  EXPECT_EQ(host.Resolve("REALSetPropValueInteger"), nullptr);
  EXPECT_EQ(host.Resolve("PluginNewInstance"), nullptr);
  // The two integer setters are separate entries, so removing one leaves the other in place.
  EXPECT_NE(host.Resolve("REALSetPropValueInt"), nullptr);
  // A lookup that finds nothing is counted like one that succeeds.
  EXPECT_EQ(host.LookupCount("PluginNewInstance"), 1);
}

TEST_F(ResolverTest, TheVersionEntryExistsOnlyWithAVersionAndReportsIt) {
  Host versionless({.loadPlugin = false});
  EXPECT_EQ(versionless.Resolve("REALGetRBVersion"), nullptr);
  Host versioned({.version = 2013.03, .loadPlugin = false});
  auto getVersion = EntryAs<REALGetRBVersionProc>(versioned, "REALGetRBVersion");
  ASSERT_NE(getVersion, nullptr);
  // Exact comparison of doubles works because the configured value is handed back without
  // arithmetic.
  EXPECT_EQ(getVersion(), 2013.03);
  // Calls are counted apart from lookups; resolving the entry alone would not raise this number.
  EXPECT_EQ(versioned.CallCount("REALGetRBVersion"), 1);
}

TEST_F(ResolverTest, AResolverThatAnswersNothingStillCounts) {
  Host host({.version = 2019.1, .resolverAnswersNull = true, .loadPlugin = false});
  for (const char* name : kEveryEntry) EXPECT_EQ(host.Resolve(name), nullptr) << name;
  EXPECT_EQ(host.LookupCount("PluginNewInstance"), 1);
}

TEST_F(ResolverTest, ANewHostIsTheActiveOneAndStartsItsBooksAfresh) {
  Host first({.version = 2019.1, .loadPlugin = false});
  first.Resolve("PluginNewInstance");
  // Armed for the very next call, so if the fault survived the making of the second host, the
  // creation below would give nil.
  first.FailCall("PluginNewInstance", 1);
  Host second({.version = 2011.0, .loadPlugin = false});
  EXPECT_EQ(Host::Active(), &second);
  EXPECT_EQ(second.LookupCount("PluginNewInstance"), 0);
  REALobject made = EntryAs<PluginNewInstanceProc>(second, "PluginNewInstance")("RuntimeException");
  EXPECT_NE(made, nullptr) << "the fault armed on the first host is gone";
  EntryAs<REALUnlockObjectProc>(second, "REALUnlockObject")(made);
}

TEST_F(ResolverTest, AHostMadeActiveAgainAnswersAsItsOwnConfigurationSays) {
  Host lacking({.version = 2019.1, .missingEntries = {"PluginNewInstance"}, .loadPlugin = false});
  Host full({.version = 2011.0, .loadPlugin = false});
  EXPECT_NE(full.Resolve("PluginNewInstance"), nullptr);
  // Unlike making a host, activating an existing one does not clear the books.
  lacking.Activate();
  EXPECT_EQ(Host::Active(), &lacking);
  EXPECT_EQ(lacking.Resolve("PluginNewInstance"), nullptr);
  EXPECT_EQ(EntryAs<REALGetRBVersionProc>(lacking, "REALGetRBVersion")(), 2019.1);
  // One lookup was made through the full host and found the entry, the other through this one and
  // did not; both count.
  EXPECT_EQ(lacking.LookupCount("PluginNewInstance"), 2) << "the entry books go on across the switch";
}

}  // namespace
}  // namespace kzr::host
