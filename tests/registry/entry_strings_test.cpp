// The strings IOClass, Name and Path hand out, as host code gets them, bytes and encoding: the
// registry's text tagged ASCII when it is ASCII, UTF-8 when it is well-formed UTF-8 beyond ASCII,
// and ASCII again for bytes that are no UTF-8 (which no encoding is known for). Class names and
// names come through I/O Kit's 128-byte buffers, cut to 127 bytes, so a longer name shows its
// first 127 bytes and a cut inside a character leaves bytes that are no UTF-8. The path that
// I/O Kit copies is UTF-8 whatever it holds; one that cannot be copied (no UTF-8) comes from the
// path buffer.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "registry/registry_test.h"

namespace registry_test {
namespace {

struct EntryText {
  const char* name;
  std::string registry;  // the entry's class name and name in the registry
  std::string shown;     // what IOClass and Name give: its first 127 bytes
  bool shownAsUTF8;      // whether IOClass and Name are UTF-8 (else ASCII)
  bool pathCopied;       // whether the path is I/O Kit's copy (UTF-8), else the buffer's (ASCII)
};

void PrintTo(const EntryText& text, std::ostream* out) { *out << text.name; }

const std::string k125(125, 'n');
const std::string k126(126, 'n');
const std::string k127(127, 'n');

const EntryText kEntryTexts[] = {
    {"ASCII", "USB1", "USB1", false, true},
    {"AccentedLatin", "Clavier fran\xC3\xA7" "ais", "Clavier fran\xC3\xA7" "ais", true, true},
    {"Japanese", "\xE3\x82\xAB\xE3\x83\xA1\xE3\x83\xA9 HD", "\xE3\x82\xAB\xE3\x83\xA1\xE3\x83\xA9 HD", true, true},
    {"BeyondTheBasicPlane", "Cam \xF0\x9F\x93\xB7", "Cam \xF0\x9F\x93\xB7", true, true},
    {"Latin1Bytes", "caf\xE9", "caf\xE9", false, false},
    {"OverlongForm", "a\xC0\xAF", "a\xC0\xAF", false, false},
    {"SurrogateValue", "a\xED\xA0\x80", "a\xED\xA0\x80", false, false},
    {"AboveTheLastCodePoint", "a\xF4\x90\x80\x80", "a\xF4\x90\x80\x80", false, false},
    {"SequenceCutOff", "a\xE3\x82", "a\xE3\x82", false, false},
    {"LongestThatFits", k127, k127, false, true},
    {"OneByteTooLong", k127 + "x", k127, false, true},
    {"FarTooLong", std::string(300, 'f'), std::string(127, 'f'), false, true},
    {"UTF8EndingAtTheLimit", k125 + "\xC3\xA9", k125 + "\xC3\xA9", true, true},
    {"UTF8CutInsideACharacter", k126 + "\xC3\xA9", k126 + "\xC3", false, true},
};

// Host code's view of a String property: its bytes and, when not UTF-8, its encoding.
std::string Shown(const std::string& bytes, bool utf8) {
  return "String \"" + bytes + "\"" + (utf8 ? "" : " [ASCII]");
}

class EntryStringsTest : public RegistryTest, public testing::WithParamInterface<EntryText> {
 protected:
  // The root's second child in "IOService" (after the platform), of class and name `registry`.
  void SetUp() override {
    RegistryTest::SetUp();
    const std::string& text = GetParam().registry;
    kzr::iokit::AttachChild(kzr::iokit::RootEntry(), kzr::iokit::AddEntry(text.c_str(), text.c_str()), "IOService");
  }

  std::string PropertyOfTheEntry(const char* property) {
    Host host({.version = 2019.1});
    std::vector<ObjectRef> top = Children(host, ModuleNode(host, "ServiceRoot"));
    if (top.size() != 2) return "no entry";
    return kzr::ScalarText(host.GetProperty(top[1], property));
  }
};

TEST_P(EntryStringsTest, IOClassAndNameAreTheFirst127BytesTaggedByWhatTheyHold) {
  const EntryText& text = GetParam();
  EXPECT_EQ(PropertyOfTheEntry("IOClass"), Shown(text.shown, text.shownAsUTF8));
  EXPECT_EQ(PropertyOfTheEntry("Name"), Shown(text.shown, text.shownAsUTF8));
}

TEST_P(EntryStringsTest, PathIsTheCopyInUTF8OrTheBuffersTextTaggedAsNamesAre) {
  const EntryText& text = GetParam();
  EXPECT_EQ(PropertyOfTheEntry("Path"), Shown("IOService:/" + text.registry, text.pathCopied || text.shownAsUTF8));
  EXPECT_EQ(kzr::iokit::CallCount("IORegistryEntryGetPath"), text.pathCopied ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Texts, EntryStringsTest, testing::ValuesIn(kEntryTexts),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace registry_test
