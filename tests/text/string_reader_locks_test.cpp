// The host calls the string reader makes about the string host code hands in (a class name for
// MatchingServices): a lock of its own for its whole life, the encoding asked, a lock and an
// unlock around the scan of the bytes for ASCII, the conversion only when the text cannot be
// used where it lies, and the string given up (at once when it is rebuilt as Mac Roman).
#include <ostream>
#include <string>
#include <vector>

#include "strings/host_string.h"
#include "text/text_registry.h"

namespace kzr::text_test {
namespace {

using Calls = std::vector<std::string>;

struct ReaderCase {
  const char* name;
  std::string bytes;
  uint32_t encoding;
  std::vector<std::string> matches;
  Calls callsAboutTheString;
};

void PrintTo(const ReaderCase& c, std::ostream* out) { *out << c.name; }

const ReaderCase kReaderCases[] = {
    {"ASCII", "IOPCIDevice", host::kEncodingUTF8, {"plain"},
     {"REALLockString", "REALGetStringEncoding", "REALLockString", "REALUnlockString", "REALUnlockString"}},
    {"ISOLatin1", "IOPCID\xE9vice", host::kEncodingISOLatin1, {"accented"},
     {"REALLockString", "REALGetStringEncoding", "REALLockString", "REALUnlockString", "PluginGetStringData",
      "REALUnlockString"}},
    {"UnspecifiedRebuilt", "IOPCID\x8Evice", host::kEncodingUnspecified, {"accented"},
     {"REALLockString", "REALGetStringEncoding", "REALLockString", "REALUnlockString", "REALUnlockString"}},
};

class StringReaderLocksTest : public TextRegistryTest, public testing::WithParamInterface<ReaderCase> {};

TEST_P(StringReaderLocksTest, LockTheStringForItsLifeAndAroundTheScan) {
  host::Host host({.version = 2019.1});
  const host::Value className = HostText(GetParam().bytes, GetParam().encoding, false);
  host.StartCallLog();
  EXPECT_EQ(MatchingNames(host, className), GetParam().matches);
  Calls about;
  for (const host::EntryCall& call : host.TakeCallLog()) {
    if (call.subject == className.string().get()) about.push_back(call.entry);
  }
  EXPECT_EQ(about, GetParam().callsAboutTheString);
}

INSTANTIATE_TEST_SUITE_P(Encodings, StringReaderLocksTest, testing::ValuesIn(kReaderCases),
                         [](const testing::TestParamInfo<ReaderCase>& info) { return std::string(info.param.name); });

// A host without "REALLockString" takes no lock for the reader, so the reader gives none up: the
// string keeps host code's one lock, and a rebuilt string (which the reader owns) is given up.
TEST_P(StringReaderLocksTest, OnAHostWithoutLocksTheReaderGivesUpNoLockOfTheString) {
  host::Host host({.version = 2019.1, .missingEntries = {"REALLockString"}});
  const host::Value className = HostText(GetParam().bytes, GetParam().encoding, false);
  host.StartCallLog();
  EXPECT_EQ(MatchingNames(host, className), GetParam().matches);
  for (const host::EntryCall& call : host.TakeCallLog()) {
    EXPECT_FALSE(call.subject == className.string().get() && call.entry == "REALUnlockString");
  }
  EXPECT_EQ(host::StringLockCount(className.string().get()), 1);
}

}  // namespace
}  // namespace kzr::text_test
