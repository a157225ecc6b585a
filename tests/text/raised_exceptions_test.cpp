// Host exceptions as host code sees them when a member raises one (Child with an index outside
// the children) on hosts that lack some of the entries a raise uses; every lock is given back.
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "strings/host_string.h"
#include "text/text_registry.h"

namespace kzr::text_test {
namespace {

// Takes entries away from a host, makes Child raise on it, and compares the exceptions host code
// then sees with those listed for the case. Each row of the table pairs the missing entries with
// the expected outcome, and a single test body serves all rows.
constexpr char kTooSmall[] = "Parameter index to method Child is too small. Range is 0 to 1, but value is -1.";

struct LackingHost {
  const char* name;
  std::set<std::string> missingEntries;
  std::vector<host::RaisedException> seen;
};

// Found by GoogleTest through the argument's namespace, so a failure shows the case's name.
void PrintTo(const LackingHost& lacking, std::ostream* out) { *out << lacking.name; }

// Without the string setter or string building the exception keeps its class but has a nil
// message. Without the integer setters the message stays and the error number is still 0. Without
// the raise entry nothing is seen.
const LackingHost kLackingHosts[] = {
    {"EveryEntry", {}, {{"OutOfBoundsException", kTooSmall, 0}}},
    {"NoStringSetter", {"REALSetPropValueString"}, {{"OutOfBoundsException", std::nullopt, 0}}},
    {"OnlySetPropValueInt", {"REALSetPropValueInteger"}, {{"OutOfBoundsException", kTooSmall, 0}}},
    {"NoIntegerSetter", {"REALSetPropValueInteger", "REALSetPropValueInt"}, {{"OutOfBoundsException", kTooSmall, 0}}},
    {"NoRaise", {"RuntimeRaiseException"}, {}},
    {"NoStringBuilding", {"REALBuildString"}, {{"OutOfBoundsException", std::nullopt, 0}}},
};

class RaisedExceptionTest : public TextRegistryTest, public testing::WithParamInterface<LackingHost> {};

TEST_P(RaisedExceptionTest, HostCodeSeesWhatTheHostAllowsAndNothingStaysLocked) {
  host::Host host({.version = 2019.1, .missingEntries = GetParam().missingEntries});
  host::Value root = host.CallModule("IORegistryKZR", "ServiceRoot");
  ASSERT_FALSE(root.IsNil());
  // -1 lies below the range 0 to 1, hence the "too small" message. The call must return nil even
  // where nothing could be raised.
  EXPECT_TRUE(host.CallMethod(root.object(), "Child", {host::Value::Integer(-1)}).IsNil());
  const std::vector<host::RaisedException> seen = host.TakeExceptions();
  // This has to stop the test on a mismatch, as the loop uses one index for both lists.
  ASSERT_EQ(seen.size(), GetParam().seen.size());
  for (size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].className, GetParam().seen[i].className);
    EXPECT_EQ(seen[i].message, GetParam().seen[i].message);
    EXPECT_EQ(seen[i].messageEncoding, seen[i].message ? std::optional<uint32_t>(host::kEncodingUTF8) : std::nullopt);
    EXPECT_EQ(seen[i].errorNumber, GetParam().seen[i].errorNumber);
  }
}

INSTANTIATE_TEST_SUITE_P(MissingEntries, RaisedExceptionTest, testing::ValuesIn(kLackingHosts),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kzr::text_test
