// The exception translation ladder around REALBuildUnicodeString: a native exception escaping a
// host entry becomes the host exception of the first matching clause and the build gives NULL;
// an exception thrown while raising travels on to the caller. Nothing stays locked either way.
#include <functional>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "text/unicode_strings.h"
#include "whitebox/entry_interception.h"
#include "whitebox/plugin_with_host.h"

namespace kzr::whitebox {
namespace {

using kzr::whitebox::operator<<;

// The thrower is a function because a throw takes the static type of its expression: a stored
// std::exception reference thrown again by value would lose the derived type the ladder looks at.
struct LadderCase {
  const char* name;
  std::function<void()> thrower;
  const char* className;
  std::string message;
};

// It has no base in the standard library, so only a catch-all clause can take it.
struct NotAStandardException {};

// Several rows fix the order of the clauses. std::out_of_range is a std::logic_error, and the
// range, overflow and underflow errors are std::runtime_errors, so their clauses must come before
// the general ones or they would raise "RuntimeException". Where the library chooses the text of
// what(), the row asks the library for it.
const LadderCase kLadderCases[] = {
    {"BadAlloc", [] { throw std::bad_alloc(); }, "OutOfMemoryException", "Failed to allocate memory."},
    {"BadArrayNewLengthIsABadAlloc", [] { throw std::bad_array_new_length(); }, "OutOfMemoryException",
     "Failed to allocate memory."},
    {"RangeError", [] { throw std::range_error("range"); }, "OutOfBoundsException", "range"},
    {"OutOfRangeBeforeLogicError", [] { throw std::out_of_range("index 9"); }, "OutOfBoundsException", "index 9"},
    {"OverflowError", [] { throw std::overflow_error("over"); }, "OutOfBoundsException", "over"},
    {"UnderflowError", [] { throw std::underflow_error("under"); }, "OutOfBoundsException", "under"},
    {"LengthErrorIsALogicError", [] { throw std::length_error("too long"); }, "RuntimeException", "too long"},
    {"InvalidArgument", [] { throw std::invalid_argument("no such"); }, "RuntimeException", "no such"},
    {"RuntimeError", [] { throw std::runtime_error("it failed"); }, "RuntimeException", "it failed"},
    {"BadCast", [] { throw std::bad_cast(); }, "IllegalCastException", std::bad_cast().what()},
    {"PlainException", [] { throw std::exception(); }, "RuntimeException", std::exception().what()},
    {"AnInt", [] { throw 42; }, "RuntimeException", "Sorry, but there was an unnamed C++ Exception."},
    {"AStructOfItsOwn", [] { throw NotAStandardException(); }, "RuntimeException",
     "Sorry, but there was an unnamed C++ Exception."},
};

struct GuardedBuild {
  const char* name;
  double version;
  uint32_t encoding;
  std::string input;
  const char* throwingEntry;
};

// Version and encoding together pick the route, and the entry named must be one that route calls,
// or the queued throw would not fire. Inputs with zero bytes are given with their length: without
// it "h\0i\0" would end after the "h".
const GuardedBuild kGuardedBuilds[] = {
    {"ByteRoute", 2019.1, kCFStringEncodingUTF8, "abc", "REALBuildString"},
    {"OldUTF16Route", 2011.0, kCFStringEncodingUnicode, std::string("h\0i\0", 4), "REALConvertString"},
    {"UTF16Route", 2012.0, kCFStringEncodingUnicode, std::string("h\0i\0", 4), "REALConvertString"},
    {"TranscodedUTF32Route", 2011.0, kCFStringEncodingUTF32, std::string("A\0\0\0", 4), "REALBuildString"},
    {"UTF32Route", 2013.0, kCFStringEncodingUTF32, std::string("A\0\0\0", 4), "REALBuildStringWithEncoding"},
};

class ExceptionLadderTest : public PluginWithHostTest,
                            public testing::WithParamInterface<std::tuple<LadderCase, GuardedBuild>> {};

TEST_P(ExceptionLadderTest, RaisesTheFirstMatchingClauseAndGivesNull) {
  const auto& [ladder, build] = GetParam();
  host::Host& host = StartHost({.version = build.version});
  // Queued once the host is up, since resetting the interception for a new host forgets the throws
  // still waiting.
  ThrowOnNextCall(build.throwingEntry, ladder.thrower);
  EXPECT_EQ(REALBuildUnicodeString(build.input.data(), static_cast<long long>(build.input.size()), build.encoding),
            nullptr);
  const std::vector<host::RaisedException> raised = host.TakeExceptions();
  // Stops the test here, because the lines below read the first element.
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_EQ(raised[0].className, ladder.className);
  EXPECT_EQ(raised[0].message, ladder.message);
  EXPECT_EQ(raised[0].messageEncoding, host::kEncodingUTF8);
  EXPECT_EQ(raised[0].errorNumber, 0);
}

// Thirteen exceptions times five routes make 65 tests, so each clause is tried around each entry.
INSTANTIATE_TEST_SUITE_P(ClausesAndRoutes, ExceptionLadderTest,
                         testing::Combine(testing::ValuesIn(kLadderCases), testing::ValuesIn(kGuardedBuilds)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

// The first throw ends the build and picks "RuntimeException". Making the text "outer" calls
// REALBuildString again and meets the second throw, which is translated in turn; its text "inner"
// is built by a third call, with no throw left. The inner exception is therefore raised first, and
// the outer one follows without a message.
TEST_F(PluginWithHostTest, AFailedMessageIsRaisedFirstAndTheRequestedExceptionFollowsWithoutMessage) {
  ThrowOnNextCall("REALBuildString", [] { throw std::length_error("outer"); });
  ThrowOnNextCall("REALBuildString", [] { throw std::out_of_range("inner"); });
  EXPECT_EQ(REALBuildUnicodeString("abc", 3, kCFStringEncodingUTF8), nullptr);
  const std::vector<host::RaisedException> raised = CurrentHost().TakeExceptions();
  ASSERT_EQ(raised.size(), 2u);
  EXPECT_EQ(raised[0].className, "OutOfBoundsException");
  EXPECT_EQ(raised[0].message, "inner");
  EXPECT_EQ(raised[0].messageEncoding, host::kEncodingUTF8);
  EXPECT_EQ(raised[1].className, "RuntimeException");
  EXPECT_EQ(raised[1].message, std::nullopt);
}

// The length error is caught and translated, but the entry that should raise its host exception
// throws as well. That second exception is what the caller sees, not the first one and not NULL.
TEST_F(PluginWithHostTest, AnExceptionThrownWhileRaisingTravelsOnToTheCaller) {
  ThrowOnNextCall("REALBuildString", [] { throw std::length_error("first"); });
  ThrowOnNextCall("RuntimeRaiseException", [] { throw std::runtime_error("while raising"); });
  EXPECT_THROW(REALBuildUnicodeString("abc", 3, kCFStringEncodingUTF8), std::runtime_error);
  // The host has recorded nothing, as the throw took the place of the raise.
  EXPECT_TRUE(CurrentHost().TakeExceptions().empty());
}

}  // namespace
}  // namespace kzr::whitebox
