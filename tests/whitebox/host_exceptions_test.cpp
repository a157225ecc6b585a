// Host exceptions as host code sees them: the out-of-range message texts, the raise with classes
// the host does not know and with entries it lacks, and every lock given back afterwards.
#include <climits>
#include <ostream>
#include <set>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "frame/host_exceptions.h"
#include "strings/host_string.h"
#include "whitebox/allocation_counter.h"
#include "whitebox/plugin_with_host.h"

namespace kzr::host {

// For comparing what host code saw with what a case expects, and printing it.
static bool operator==(const RaisedException& a, const RaisedException& b) {
  return a.className == b.className && a.message == b.message && a.errorNumber == b.errorNumber &&
         a.messageEncoding == b.messageEncoding;
}

[[maybe_unused]] static void PrintTo(const RaisedException& raised, std::ostream* out) {
  *out << raised.className << "(" << raised.message.value_or("nil") << ", " << raised.errorNumber << ", encoding "
       << raised.messageEncoding.value_or(0) << ")";
}

}  // namespace kzr::host

namespace kzr::whitebox {
namespace {

using kzr::whitebox::operator<<;

// What host code sees of a raise: every message the plug-in builds is UTF-8.
host::RaisedException Seen(const char* className, std::optional<std::string> message, int32_t errorNumber) {
  std::optional<uint32_t> encoding;
  if (message) encoding = host::kEncodingUTF8;
  return {className, std::move(message), errorNumber, encoding};
}

struct OutOfBoundsCase {
  const char* name;
  // `bound` is exclusive: a minimum of 0 and a bound of 5 appear in the text as "0 to 4".
  int64_t value, minimum, bound;
  const char* parameterName;
  const char* methodName;
  std::string message;
};

// Has to be defined ahead of the table, which keeps pointers into it: globals of one source file
// are initialised from top to bottom, and the pointers stay good because the string never changes.
const std::string kLongName(100, 'n');

// The raise does not ask whether the value is really outside. Below the minimum it says "too
// small", otherwise "too big", so 2 in a range of 0 to 4 is still "too big". The upper end is
// printed as bound - 1, which gives -1 for the empty range and wraps from INT64_MIN to
// 9223372036854775807. A null method name reads like an empty one, and a null parameter name
// becomes "?".
const OutOfBoundsCase kOutOfBoundsCases[] = {
    {"NegativeIndexIsTooSmall", -1, 0, 5, "index", "Child",
     "Parameter index to method Child is too small. Range is 0 to 4, but value is -1."},
    {"EmptyMethodLeavesTwoBlanks", 7, 0, 5, "index", "",
     "Parameter index  is too big. Range is 0 to 4, but value is 7."},
    {"EmptyRange", 3, 0, 0, "index", "Child",
     "Parameter index to method Child is too big. Range is 0 to -1, but value is 3."},
    {"ValueInsideTheRangeStillTooBig", 2, 0, 5, "index", "Child",
     "Parameter index to method Child is too big. Range is 0 to 4, but value is 2."},
    {"NullParameterName", 9, 0, 5, nullptr, "Child",
     "Parameter ? to method Child is too big. Range is 0 to 4, but value is 9."},
    {"NullMethodName", 9, 0, 5, "index", nullptr, "Parameter index  is too big. Range is 0 to 4, but value is 9."},
    {"BothNamesNull", -3, 0, 1, nullptr, nullptr, "Parameter ?  is too small. Range is 0 to 0, but value is -3."},
    {"WidestNumbersAndLongNamesAreNotCut", INT64_MIN, INT64_MIN + 1, INT64_MIN, kLongName.c_str(), kLongName.c_str(),
     "Parameter " + kLongName + " to method " + kLongName +
         " is too small. Range is -9223372036854775807 to 9223372036854775807, but value is -9223372036854775808."},
    {"NonASCIINames", 5, 0, 5, "\xC3\xADndice", "Hij\xC3\xB6",
     "Parameter \xC3\xADndice to method Hij\xC3\xB6 is too big. Range is 0 to 4, but value is 5."},
};

class OutOfBoundsMessageTest : public PluginWithHostTest, public testing::WithParamInterface<OutOfBoundsCase> {};

TEST_P(OutOfBoundsMessageTest, RaisesOutOfBoundsExceptionWithTheExactText) {
  const OutOfBoundsCase& raise = GetParam();
  RaiseOutOfBoundsException(raise.value, raise.minimum, raise.bound, raise.parameterName, raise.methodName);
  const std::vector<host::RaisedException> raised = CurrentHost().TakeExceptions();
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_EQ(raised[0].className, "OutOfBoundsException");
  EXPECT_EQ(raised[0].message, raise.message);
  EXPECT_EQ(raised[0].messageEncoding, host::kEncodingUTF8);
  EXPECT_EQ(raised[0].errorNumber, 0);
}

INSTANTIATE_TEST_SUITE_P(EdgeCases, OutOfBoundsMessageTest, testing::ValuesIn(kOutOfBoundsCases),
                         RowName());

TEST_F(PluginWithHostTest, WithoutItsMessageBufferOutOfBoundsSaysOnlyThat) {
  HeapCallCounter refusingTheFirstBlock(1);
  RaiseOutOfBoundsException(-1, 0, 5, "index", "Child");
  const HeapCalls calls = refusingTheFirstBlock.Stop();
  ASSERT_FALSE(calls.zeroFilledBlocks.empty());
  EXPECT_EQ(calls.zeroFilledBlocks[0], std::string("index").size() + std::string("Child").size() + 200);
  const std::vector<host::RaisedException> raised = CurrentHost().TakeExceptions();
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_EQ(raised[0].className, "OutOfBoundsException");
  EXPECT_EQ(raised[0].message, "Out of Bounds");
  EXPECT_EQ(raised[0].messageEncoding, host::kEncodingUTF8);
}

struct RaiseCase {
  const char* name;
  std::set<std::string> missingEntries;
  const char* className;
  const char* message;
  uint32_t errorNumber;
  std::vector<host::RaisedException> seen;  // by host code
};

const RaiseCase kRaiseCases[] = {
    {"KnownClass", {}, "NilObjectException", "Service is nil.", 0, {Seen("NilObjectException", "Service is nil.", 0)}},
    {"ErrorNumberSet", {}, "NilObjectException", "m", 7, {Seen("NilObjectException", "m", 7)}},
    {"UTF8Message", {}, "RuntimeException", "caf\xC3\xA9", 0, {Seen("RuntimeException", "caf\xC3\xA9", 0)}},
    {"ClassTheHostDoesNotKnow", {}, "NoSuchException", "the message", 3, {Seen("RuntimeException", "the message", 3)}},
    {"NullClassName", {}, nullptr, "the message", 0, {Seen("RuntimeException", "the message", 0)}},
    {"NullMessage", {}, "OutOfBoundsException", nullptr, 0, {Seen("OutOfBoundsException", std::nullopt, 0)}},
    {"EmptyMessageIsNil", {}, "OutOfBoundsException", "", 0, {Seen("OutOfBoundsException", std::nullopt, 0)}},
    {"WithoutSetPropValueString", {"REALSetPropValueString"}, "NilObjectException", "m", 7,
     {Seen("NilObjectException", std::nullopt, 7)}},
    {"OnlySetPropValueInt", {"REALSetPropValueInteger"}, "NilObjectException", "m", 7,
     {Seen("NilObjectException", "m", 7)}},
    {"NeitherIntegerSetter", {"REALSetPropValueInteger", "REALSetPropValueInt"}, "NilObjectException", "m", 7,
     {Seen("NilObjectException", "m", 0)}},
    {"WithoutRuntimeRaiseException", {"RuntimeRaiseException"}, "NilObjectException", "m", 0, {}},
    {"WithoutPluginNewInstance", {"PluginNewInstance"}, "NilObjectException", "m", 0, {}},
    {"WithoutUnlockObject", {"REALUnlockObject"}, "NilObjectException", "m", 0, {Seen("NilObjectException", "m", 0)}},
};

class RaiseExceptionTest : public PluginWithHostTest, public testing::WithParamInterface<RaiseCase> {};

TEST_P(RaiseExceptionTest, HostCodeSeesWhatTheHostAllows) {
  const RaiseCase& raise = GetParam();
  // Replaces the host made by SetUp, so that the entry slots are looked up again in a host without
  // the missing entries.
  host::Host& host = StartHost({.version = 2019.1, .missingEntries = raise.missingEntries});
  RaiseException(raise.className, raise.message, raise.errorNumber);
  EXPECT_EQ(host.TakeExceptions(), raise.seen);
  if (raise.missingEntries.count("REALUnlockObject") != 0) {
    // Without the unlock entry the raise cannot give the exception object back. One object
    // therefore stays locked, and with it the string made for a message, which the balance check
    // at the end has to expect.
    StillHolds({.hostObjects = 1, .hostStrings = raise.message != nullptr ? 1 : 0});
  }
}

INSTANTIATE_TEST_SUITE_P(ClassesAndEntries, RaiseExceptionTest, testing::ValuesIn(kRaiseCases),
                         RowName());

TEST_F(PluginWithHostTest, AClassNameAndRuntimeExceptionBothRefusedRaiseNothing) {
  CurrentHost().FailCall("PluginNewInstance", 2);
  RaiseException("NoSuchException", "m", 0);
  // One attempt for NoSuchException and one for the fall-back RuntimeException; there is no third.
  EXPECT_EQ(CurrentHost().CallCount("PluginNewInstance"), 2);
  EXPECT_TRUE(CurrentHost().TakeExceptions().empty());
}

TEST_F(PluginWithHostTest, TheSettersAreAskedForAgainAtEveryRaiseTheOthersOnce) {
  RaiseException("NilObjectException", "first", 0);
  RaiseException("NilObjectException", "second", 0);
  // A slot that was filled by the first raise serves the second one without another lookup.
  EXPECT_EQ(CurrentHost().LookupCount("PluginNewInstance"), 1);
  EXPECT_EQ(CurrentHost().LookupCount("RuntimeRaiseException"), 1);
  EXPECT_EQ(CurrentHost().CallCount("REALSetPropValueString"), 2);
  host::Host& lacking =
      StartHost({.version = 2019.1, .missingEntries = {"REALSetPropValueString", "REALSetPropValueInteger"}});
  RaiseException("NilObjectException", "first", 0);
  RaiseException("NilObjectException", "second", 0);
  // A lookup that found nothing is not remembered, so each of the two raises asks for the string
  // setter again. The integer setter is settled by its second name in the first raise, even though
  // the error number is 0, and is not asked for again.
  EXPECT_EQ(lacking.LookupCount("REALSetPropValueString"), 2);
  EXPECT_EQ(lacking.LookupCount("REALSetPropValueInteger"), 1);  // the fall-back name was found
  EXPECT_EQ(lacking.LookupCount("REALSetPropValueInt"), 1);
}

}  // namespace
}  // namespace kzr::whitebox
