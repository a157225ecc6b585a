// The string entry points as a plug-in reaches them: looked up by name in kStringEntryPoints
// and called through C function pointers of the signatures plug-ins declare.
#include <cstdint>
#include <cstring>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "strings/host_string.h"
#include "strings/string_entries.h"
#include "support/balanced_books.h"

namespace kzr::host {
namespace {

// The entry named `name`, as a function of type `Function`; NULL when the table lacks it.
template <typename Function>
Function Entry(const char* name) {
  // The names are compared exactly, including case, and the first match wins. The cast does not
  // check the signature: Function must match the real type of the entry, because calling through a
  // wrong type is undefined behaviour.
  for (size_t i = 0; i < kStringEntryPointCount; ++i) {
    if (std::strcmp(kStringEntryPoints[i].name, name) == 0) return reinterpret_cast<Function>(kStringEntryPoints[i].function);
  }
  return nullptr;
}

extern "C" {
// These types restate the signatures by hand. Since Entry casts to them, the compiler cannot
// notice a difference, so a change to an entry's parameters or result must be repeated here.
typedef HostString* (*BuildStringProc)(const void* data, int32_t length);
typedef HostString* (*BuildStringWithEncodingProc)(const void* data, int32_t length, uint32_t encoding);
typedef void (*SetStringEncodingProc)(HostString* string, uint32_t encoding);
typedef HostString* (*ConvertStringProc)(HostString* string, uint32_t encoding);
typedef uint32_t (*GetStringEncodingProc)(HostString* string);
typedef uint8_t (*GetStringDataProc)(HostString* string, uint32_t encoding, StringDataRecord* out);
typedef void (*DisposeStringDataProc)(StringDataRecord* data);
typedef void (*StringLockProc)(HostString* string);
}

class StringEntryTableTest : public BalancedBooksTest {};

TEST_F(StringEntryTableTest, EachNameThePlugInAsksForIsServedOnce) {
  const std::set<std::string> expected = {"REALBuildString",       "REALBuildStringWithEncoding", "REALSetStringEncoding",
                                          "REALConvertString",     "REALGetStringEncoding",       "PluginGetStringData",
                                          "PluginDisposeStringData", "REALLockString",            "REALUnlockString"};
  // A multiset keeps repeated names, which a set would swallow. The comparison as sets shows that
  // the right names are there, and the equal sizes then show that none is served twice.
  std::multiset<std::string> served;
  for (size_t i = 0; i < kStringEntryPointCount; ++i) {
    EXPECT_NE(kStringEntryPoints[i].function, nullptr) << kStringEntryPoints[i].name;
    served.insert(kStringEntryPoints[i].name);
  }
  EXPECT_EQ(std::set<std::string>(served.begin(), served.end()), expected);
  EXPECT_EQ(served.size(), expected.size());
}

TEST_F(StringEntryTableTest, AStringGoesThroughEveryEntryByName) {
  HostString* built = Entry<BuildStringProc>("REALBuildString")("\xE9t\xE9", 3);
  // The retag has to come before the conversion below: a string is built as unspecified, and
  // unspecified text containing the byte E9 does not convert.
  Entry<SetStringEncodingProc>("REALSetStringEncoding")(built, kEncodingWindowsLatin1);
  EXPECT_EQ(Entry<GetStringEncodingProc>("REALGetStringEncoding")(built), kEncodingWindowsLatin1);
  // A second lock on top of the one from the build, so this string needs two unlocks at the end.
  Entry<StringLockProc>("REALLockString")(built);
  EXPECT_EQ(StringLockCount(built), 2);

  HostString* utf8 = Entry<ConvertStringProc>("REALConvertString")(built, kEncodingUTF8);
  EXPECT_EQ(StringBytes(utf8), "\xC3\xA9t\xC3\xA9");
  // The bytes E9 00 are U+00E9 in little-endian UTF-16. The length counts bytes, so it is 2 for
  // this one character, which UTF-8 spells C3 A9.
  HostString* utf16 = Entry<BuildStringWithEncodingProc>("REALBuildStringWithEncoding")("\xE9\0", 2, kEncodingUTF16);
  StringDataRecord record{};
  ASSERT_EQ(Entry<GetStringDataProc>("PluginGetStringData")(utf16, kEncodingUTF8, &record), 1);
  EXPECT_EQ(std::string(static_cast<const char*>(record.data), static_cast<size_t>(record.length)), "\xC3\xA9");
  Entry<DisposeStringDataProc>("PluginDisposeStringData")(&record);

  // The first string is listed twice, once for the lock from the build and once for the one from
  // REALLockString; the other two have a single lock each. Leaving out an entry would leave a
  // string alive. The check that follows passes the old address only to ask whether a string still
  // lives there.
  for (HostString* string : {built, built, utf8, utf16}) Entry<StringLockProc>("REALUnlockString")(string);
  EXPECT_FALSE(IsLiveString(built));
}

}  // namespace
}  // namespace kzr::host
