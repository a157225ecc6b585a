// The steps of a raise as the host sees them, on Child(-1) of a root: the exception object made,
// "Message" set (to nil too, when the message string could not be built) and "ErrorNumber" set
// to 0, the object raised, then the plug-in's lock on the object given up before its lock on
// the message string.
#include <gtest/gtest.h>

#include "registry/registry_test.h"

namespace registry_test {
namespace {

using RaiseStepsTest = RegistryTest;
using kzr::host::SetterCall;

constexpr char kTooSmall[] = "Parameter index to method Child is too small. Range is 0 to 0, but value is -1.";

// Raises through Child(-1) of a new root, made (with its children listed) before `beforeRaise`
// runs; returns the root, so that its destruction comes after what the caller looks at.
ObjectRef RaiseFromChild(Host& host, void (*beforeRaise)(Host&)) {
  ObjectRef root = ModuleNode(host, "ServiceRoot");
  EXPECT_TRUE(root);
  if (!root) return root;
  IntegerProperty(host, root, "ChildCount");
  beforeRaise(host);
  EXPECT_TRUE(host.CallMethod(root, "Child", {Value::Integer(-1)}).IsNil());
  return root;
}

// "<entry> <class>.<property> = <value>" for each setter call, a string value not in UTF-8 marked
// with its encoding.
std::vector<std::string> Described(const std::vector<SetterCall>& calls) {
  std::vector<std::string> lines;
  for (const SetterCall& call : calls) {
    std::string value = call.entry == "REALSetPropValueString"
                            ? call.text.value_or("nil") + kzr::NonUTF8Mark(call.textEncoding)
                            : std::to_string(call.integer);
    lines.push_back(call.entry + " " + call.className + "." + call.property + " = " + value);
  }
  return lines;
}

struct SetterCase {
  const char* name;
  void (*beforeRaise)(Host&);
  std::string message;  // as "Message" is set
};

void PrintTo(const SetterCase& c, std::ostream* out) { *out << c.name; }

class RaiseSettersTest : public RaiseStepsTest, public testing::WithParamInterface<SetterCase> {};

TEST_P(RaiseSettersTest, SetTheMessageNilIncludedAndTheErrorNumber) {
  Host host({.version = 2019.1});
  host.RecordSetterCalls();
  ObjectRef root = RaiseFromChild(host, GetParam().beforeRaise);
  EXPECT_EQ(Described(host.TakeSetterCalls()),
            (std::vector<std::string>{
                "REALSetPropValueString OutOfBoundsException.Message = " + GetParam().message,
                "REALSetPropValueInteger OutOfBoundsException.ErrorNumber = 0"}));
  EXPECT_EQ(host.TakeExceptions().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, RaiseSettersTest,
    testing::Values(SetterCase{"Built", [](Host&) {}, kTooSmall},
                    SetterCase{"NotBuilt", [](Host& host) { host.FailCall("REALBuildString", 1); }, "nil"}),
    [](const testing::TestParamInfo<SetterCase>& info) { return std::string(info.param.name); });

TEST_F(RaiseStepsTest, TheObjectIsGivenUpBeforeTheMessage) {
  Host host({.version = 2019.1});
  ObjectRef root = RaiseFromChild(host, [](Host& h) { h.StartCallLog(); });
  std::vector<kzr::host::EntryCall> log = host.TakeCallLog();
  ASSERT_GE(log.size(), 3u);
  const size_t last = log.size() - 1;
  EXPECT_EQ(log[last - 2].entry, "RuntimeRaiseException");
  EXPECT_EQ(log[last - 1].entry, "REALUnlockObject");
  EXPECT_EQ(log[last - 1].subject, log[last - 2].subject) << "the raised object";
  EXPECT_EQ(log[last].entry, "REALUnlockString") << "the message string, last";
  EXPECT_EQ(host.TakeExceptions().size(), 1u);
}

}  // namespace
}  // namespace registry_test
