// Host entries given a nil where they take none: each gives its neutral result and reports the
// misuse, naming itself and what it takes, so that a plug-in handing the host a nil it must have
// checked for is seen. Entries that take nil (locks, unlocks, "REALConvertString", stored
// values) are tested beside their own behaviour.
#include "plugin_side.h"
#include "support/balanced_books.h"

namespace kzr::host {
namespace {

struct NilCase {
  const char* name;
  bool (*call)(Host& host);  // calls the entry with nil; true when the result is neutral
  const char* report;
};

const NilCase kNilCases[] = {
    {"StringToVariant",
     [](Host& host) { return EntryAs<StringToVariantProc>(host, "StringToVariant")(nullptr) == nullptr; },
     "StringToVariant: (nil) is nil where it takes a host string"},
    {"LoadObjectMethodWithoutObject",
     [](Host& host) {
       return EntryAs<REALLoadObjectMethodProc>(host, "REALLoadObjectMethod")(nullptr, "Close") == nullptr;
     },
     "REALLoadObjectMethod: (nil) is nil where it takes an object"},
    {"SetPropValueIntegerWithoutObject",
     [](Host& host) {
       return EntryAs<REALSetPropValueIntegerProc>(host, "REALSetPropValueInteger")(nullptr, "Month", 7) == 0;
     },
     "REALSetPropValueInteger: (nil) is nil where it takes an object"},
    {"SetPropValueIntWithoutName",
     [](Host& host) {
       ObjectRef date = host.NewInstance("Date");
       return EntryAs<REALSetPropValueIntegerProc>(host, "REALSetPropValueInt")(AsPluginObject(date.get()), nullptr,
                                                                                7) == 0;
     },
     "REALSetPropValueInt: (nil) is nil where it takes a property name"},
    {"UBound", [](Host& host) { return EntryAs<RuntimeUBoundProc>(host, "RuntimeUBound")(nullptr) == -1; },
     "RuntimeUBound: (nil) is nil where it takes a host array"},
    {"ArraySetProc",
     [](Host& host) {
       return EntryAs<GetArraySetProc>(host, "PluginObjectArraySetProc")(nullptr) == nullptr;
     },
     "PluginObjectArraySetProc: (nil) is nil where it takes a host array"},
    {"RaiseException",
     [](Host& host) {
       EntryAs<RuntimeRaiseExceptionProc>(host, "RuntimeRaiseException")(nullptr);
       return host.Exceptions().empty();
     },
     "RuntimeRaiseException: (nil) is nil where it takes an exception"},
};

void PrintTo(const NilCase& nilCase, std::ostream* out) { *out << nilCase.name; }

class NilArgumentTest : public BalancedBooksTest, public testing::WithParamInterface<NilCase> {
 protected:
  Host host{{.version = 2019.1, .loadPlugin = false}};
};

TEST_P(NilArgumentTest, GivesTheNeutralResultAndIsReported) {
  EXPECT_TRUE(GetParam().call(host));
  EXPECT_EQ(TakeHostMisuses(), (std::vector<std::string>{GetParam().report}));
}

INSTANTIATE_TEST_SUITE_P(Entries, NilArgumentTest, testing::ValuesIn(kNilCases),
                         [](const testing::TestParamInfo<NilCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kzr::host
