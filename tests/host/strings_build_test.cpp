// Building host strings through "REALBuildString" and "REALBuildStringWithEncoding": a copy of
// the bytes, tagged unspecified or as asked, followed by a zero byte only when the host is made
// to build them so, and no string at all for a length the host refuses.
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "api/host.h"
#include "api/refs.h"
#include "strings/host_string.h"
#include "strings/string_entries.h"
#include "support/balanced_books.h"

namespace kzr::host {
namespace {


// These tests call the build entries directly, take over each result with StringRef::Adopt, and
// read it back through the string accessors or straight from the storage block. A built string
// starts with one lock, which Adopt takes over without adding another. The plain tests create no
// Host, while the parameterised suite creates one before building, because the byte after the text
// depends on the configuration of the active host.
class StringBuildTest : public BalancedBooksTest {};

TEST_F(StringBuildTest, BuildStringCopiesTheBytesAndLeavesTheEncodingUnspecified) {
  char bytes[] = {'a', '\0', '\xE9', 'z'};
  // The length 3 leaves out the 'z', and the zero inside the text shows that the length, not a
  // terminator, decides where the text ends.
  StringRef string = StringRef::Adopt(BuildStringEntry(bytes, 3));
  // Overwriting the caller's buffer after the build proves the copy: the string must still begin
  // with 'a'.
  bytes[0] = 'X';
  EXPECT_EQ(StringBytes(string.get()), std::string("a\0\xE9", 3));
  EXPECT_EQ(StringEncoding(string.get()), kEncodingUnspecified);
  EXPECT_EQ(GetStringEncodingEntry(string.get()), kEncodingUnspecified);
  EXPECT_EQ(StringLockCount(string.get()), 1);
}

TEST_F(StringBuildTest, BuildStringWithEncodingKeepsTheBytesAsGivenWithTheTag) {
  // The tag is not checked against the bytes: two bytes are less than one UTF-32 unit, and
  // 0x12345678 is a value the conversion tests list as unknown, yet each build must succeed.
  for (uint32_t encoding : {kEncodingUTF16, kEncodingUTF32, kEncodingMacRoman, 0x12345678u}) {
    StringRef string = StringRef::Adopt(BuildStringWithEncodingEntry("\x41\x00", 2, encoding));
    EXPECT_EQ(StringBytes(string.get()), std::string("A\0", 2));
    EXPECT_EQ(GetStringEncodingEntry(string.get()), encoding);
  }
}

TEST_F(StringBuildTest, ALengthOfZeroMakesAnEmptyString) {
  // With a length of 0 the pointer does not matter: null and a real address both give an empty
  // string, which is not the same as no string.
  for (const char* bytes : {static_cast<const char*>(nullptr), "abc"}) {
    StringRef string = StringRef::Adopt(BuildStringEntry(bytes, 0));
    ASSERT_TRUE(string);
    EXPECT_EQ(StringBytes(string.get()), "");
  }
}

struct RefusedLength {
  const char* why;
  const void* bytes;
  int32_t length;
};

// The row for kMaxStringLength + 1 sits just past the limit, and the last row has an acceptable
// length, so that the null pointer alone is the reason for its refusal.
const RefusedLength kRefusedLengths[] = {
    {"negative", "abc", -1},
    {"most negative", "abc", INT32_MIN},
    {"longer than the host holds", "abc", kMaxStringLength + 1},
    {"largest 32-bit", "abc", INT32_MAX},
    {"no bytes", nullptr, 3},
};

TEST_F(StringBuildTest, ARefusedLengthMakesNoStringAndReadsNothing) {
  const size_t liveBefore = LiveStringCount();
  for (const RefusedLength& refused : kRefusedLengths) {
    EXPECT_EQ(BuildStringEntry(refused.bytes, refused.length), nullptr) << refused.why;
    EXPECT_EQ(BuildStringWithEncodingEntry(refused.bytes, refused.length, kEncodingUTF8), nullptr) << refused.why;
    EXPECT_EQ(NewString(refused.bytes, refused.length, kEncodingUTF8), nullptr) << refused.why;
  }
  // The null results alone would not show a string that was created and then left behind; an
  // unchanged live count does.
  EXPECT_EQ(LiveStringCount(), liveBefore);
}

// The byte right after the text, read as a plug-in reads the record: storage block at byte 4,
// text from its second byte.
char ByteAfterText(const HostString* string, size_t length) {
  const char* storage = *reinterpret_cast<const char* const*>(reinterpret_cast<const char*>(string) + 4);
  // The text starts at storage[1], so for a length of 9 it fills storage[1] to storage[9] and the
  // byte wanted is storage[10].
  return storage[1 + length];
}

struct ZeroAfterCase {
  // This also becomes the suffix of the test's name, so it must be unique in the list and made of
  // letters and digits.
  const char* host;
  bool hostActive;
  bool builtStringsEndInZero;
};

void PrintTo(const ZeroAfterCase& c, std::ostream* out) { *out << c.host; }

class ByteAfterBuiltTextTest : public BalancedBooksTest, public testing::WithParamInterface<ZeroAfterCase> {};

TEST_P(ByteAfterBuiltTextTest, IsZeroOnlyWhenTheHostBuildsItsStringsSo) {
  // Declared outside the if so that the host lives until the end of the test. When it stays null,
  // the strings are built with no host active.
  std::unique_ptr<Host> host;
  if (GetParam().hostActive) {
    host = std::make_unique<Host>(HostConfig{.builtStringsEndInZero = GetParam().builtStringsEndInZero,
                                             .loadPlugin = false});
  }
  const StringRef built[] = {StringRef::Adopt(BuildStringEntry("IOService", 9)),
                             StringRef::Adopt(BuildStringWithEncodingEntry("IOService", 9, kEncodingASCII)),
                             Value::Text("IOService").string()};
  for (const StringRef& string : built) {
    ASSERT_TRUE(string);
    // Both sides are booleans, so a false setting demands a byte other than zero here, rather than
    // accepting whatever happens to be there.
    EXPECT_EQ(ByteAfterText(string.get(), 9) == '\0', GetParam().builtStringsEndInZero);
    EXPECT_EQ(StringBytes(string.get()), "IOService");
  }
}

INSTANTIATE_TEST_SUITE_P(Hosts, ByteAfterBuiltTextTest,
                         testing::Values(ZeroAfterCase{"Strict", true, false}, ZeroAfterCase{"Terminating", true, true},
                                         ZeroAfterCase{"NoHost", false, false}),
                         [](const testing::TestParamInfo<ZeroAfterCase>& info) { return info.param.host; });

TEST_F(StringBuildTest, SetStringEncodingRetagsWithoutTouchingTheBytes) {
  StringRef string = StringRef::Adopt(BuildStringEntry("\xE9", 1));
  SetStringEncodingEntry(string.get(), kEncodingISOLatin1);
  EXPECT_EQ(GetStringEncodingEntry(string.get()), kEncodingISOLatin1);
  EXPECT_EQ(StringBytes(string.get()), "\xE9");
}

}  // namespace
}  // namespace kzr::host
