// Files the loader refuses before it maps anything, each with its one message naming the file or
// the archive member: other architectures and kinds of Mach-O file (given to the host as a
// plug-in on disk, which hands every Mach-O file to the loader), objects cut short or whose
// offsets and counts point past their end, and malformed archives.
#include <cstddef>
#include <functional>
#include <string>

#include "api/plugin_loader.h"
#include "macho/loader_test.h"
#include "support/files/temporary_folder.h"

namespace kzr::macho_test {
namespace {

using namespace kzr::host::macho;

struct FileCase {
  const char* name;
  std::function<std::string()> file;
  std::string message;  // after "<file>: "
};

void PrintTo(const FileCase& refused, std::ostream* out) { *out << refused.name; }

std::string WithHeader(const std::function<void(Header&)>& change) {
  SmallPlugin plugin = MakeSmallPlugin();
  change(plugin.object.header);
  return plugin.object.Bytes();
}

const FileCase kHeaderCases[] = {
    {"Universal", [] { return std::string("\xca\xfe\xba\xbe\0\0\0\x01", 8) + MakeSmallPlugin().object.Bytes(); },
     "a universal file of several architectures: give the i386 objects"},
    {"SixtyFourBit", [] { return WithHeader([](Header& header) { header.magic = kMagic64; }); },
     "a 64-bit Mach-O file: the plug-in runs in a 32-bit process"},
    {"ForX86_64", [] { return WithHeader([](Header& header) { header.cpuType = 0x01000007; }); },
     "not for i386 (CPU type 16777223)"},
    {"ForPowerPC", [] { return WithHeader([](Header& header) { header.cpuType = 18; }); }, "not for i386 (CPU type 18)"},
    {"ALinkedDylib", [] { return WithHeader([](Header& header) { header.fileType = kFileTypeDylib; }); },
     "a linked dylib (MH_DYLIB): the loader lays out the archive's objects"},
    {"AnExecutable", [] { return WithHeader([](Header& header) { header.fileType = 2; }); },
     "not a relocatable object (MH_OBJECT): the loader lays out the archive's objects"},
};

using HeaderRefusalTest = MachOLoaderTest;
class HeaderRefusal : public HeaderRefusalTest, public testing::WithParamInterface<FileCase> {};

TEST_P(HeaderRefusal, TheHostHandsTheFileToTheLoaderWhichRefusesItByName) {
  files::TemporaryFolder folder;
  const std::string path = folder.MakeFile("plugin", GetParam().file());
  try {
    host::LoadPluginCopy(path);
    ADD_FAILURE() << "loaded";
  } catch (const std::runtime_error& failure) {
    EXPECT_EQ(failure.what(), path + ": " + GetParam().message);
  }
}

INSTANTIATE_TEST_SUITE_P(Headers, HeaderRefusal, testing::ValuesIn(kHeaderCases),
                         [](const testing::TestParamInfo<FileCase>& info) { return std::string(info.param.name); });

using TruncationTest = MachOLoaderTest;

TEST_F(TruncationTest, EveryCutOfALoadableObjectFailsWithAMessageNamingIt) {
  const std::string whole = MakeSmallPlugin().object.Bytes();
  EXPECT_EQ(RunMain(whole), kDataWord);
  for (size_t length = 0; length < whole.size(); ++length) {
    const std::string message = Refusal(whole.substr(0, length));
    EXPECT_EQ(message.rfind(std::string(kObjectName) + ": ", 0), 0u) << length << ": " << message;
    EXPECT_NE(message.find("runs past the end"), std::string::npos) << length << ": " << message;
  }
}

// The small plug-in written, then one word of it set.
std::string WithWord(size_t (*where)(const WrittenObject&), uint32_t value) {
  const WrittenObject written = MakeSmallPlugin().object.Write();
  return Patched(written.bytes, where(written), value);
}

uint32_t SizeOf(const std::function<std::string()>& file) { return static_cast<uint32_t>(file().size()); }
const auto kSmall = [] { return MakeSmallPlugin().object.Bytes(); };

#define KZR_FIELD(part, type, field) [](const WrittenObject& written) { return written.part + offsetof(type, field); }
#define KZR_SECTION_FIELD(field) [](const WrittenObject& written) { return written.SectionField(1, offsetof(Section, field)); }

const FileCase kOffsetCases[] = {
    {"CommandBytesPastTheEnd", [] { return WithWord([](const WrittenObject&) { return offsetof(Header, commandBytes); }, SizeOf(kSmall)); },
     "the load command table runs past the end"},
    {"OneCommandMoreThanThereAre", [] { return WithWord([](const WrittenObject&) { return offsetof(Header, commandCount); }, 4); },
     "a load command runs past the end"},
    {"ACommandOfNoSize", [] { return WithWord(KZR_FIELD(segmentCommandAt, SegmentCommand, size), 0); }, "a load command of no size"},
    {"ACommandPastTheTable", [] { return WithWord(KZR_FIELD(segmentCommandAt, SegmentCommand, size), 0x10000); },
     "a load command runs past the end"},
    {"MoreSectionsThanTheCommandHolds", [] { return WithWord(KZR_FIELD(segmentCommandAt, SegmentCommand, sectionCount), 3); },
     "LC_SEGMENT's section table runs past the end"},
    {"ASymbolTableCommandCutShort", [] { return WithWord(KZR_FIELD(symbolTableCommandAt, SymbolTableCommand, size), 8); },
     "LC_SYMTAB runs past the end"},
    {"ASectionsBytesPastTheEnd", [] { return WithWord(KZR_SECTION_FIELD(fileOffset), 0xfffffff0); },
     "section __TEXT,__text runs past the end"},
    {"ASectionLargerThanTheFile", [] { return WithWord(KZR_SECTION_FIELD(size), SizeOf(kSmall)); }, "section __TEXT,__text runs past the end"},
    {"RelocationsPastTheEnd", [] { return WithWord(KZR_SECTION_FIELD(relocationOffset), SizeOf(kSmall) - 4); },
     "the relocation table of __TEXT,__text runs past the end"},
    {"MoreRelocationsThanTheFileHolds", [] { return WithWord(KZR_SECTION_FIELD(relocationCount), 0x20000000); },
     "the relocation table of __TEXT,__text runs past the end"},
    {"SymbolsPastTheEnd", [] { return WithWord(KZR_FIELD(symbolTableCommandAt, SymbolTableCommand, symbolOffset), 0xffffff00); },
     "the symbol table runs past the end"},
    {"MoreSymbolsThanTheFileHolds", [] { return WithWord(KZR_FIELD(symbolTableCommandAt, SymbolTableCommand, symbolCount), 0x15555556); },
     "the symbol table runs past the end"},
    {"SoManySymbolsTheirBytesPassFourGigabytes",
     [] { return WithWord(KZR_FIELD(symbolTableCommandAt, SymbolTableCommand, symbolCount), 0x40000000); }, "the symbol table runs past the end"},
    {"StringsPastTheEnd", [] { return WithWord(KZR_FIELD(symbolTableCommandAt, SymbolTableCommand, stringOffset), SizeOf(kSmall)); },
     "the string table runs past the end"},
    {"MoreStringsThanTheFileHolds", [] { return WithWord(KZR_FIELD(symbolTableCommandAt, SymbolTableCommand, stringBytes), 0xffffffff); },
     "the string table runs past the end"},
    {"ANamePastTheStrings", [] { return WithWord([](const WrittenObject& written) { return written.symbolsAt; }, 0x100); },
     "a symbol's name lies past the string table"},
    {"TheIndirectTablePastTheEnd",
     [] {
       const std::string bytes = WithWord(KZR_FIELD(dynamicSymbolsCommandAt, DynamicSymbolTableCommand, indirectSymbolCount), 1);
       const WrittenObject written = MakeSmallPlugin().object.Write();
       return Patched(bytes, written.dynamicSymbolsCommandAt + offsetof(DynamicSymbolTableCommand, indirectSymbolOffset), SizeOf(kSmall) - 2);
     },
     "the indirect symbol table runs past the end"},
    {"ASixtyFourBitSegment", [] { return WithWord(KZR_FIELD(segmentCommandAt, SegmentCommand, command), 0x19); },
     "load command 25 is not one an object holds"},
};

#undef KZR_FIELD
#undef KZR_SECTION_FIELD

class OffsetRefusal : public MachOLoaderTest, public testing::WithParamInterface<FileCase> {};

TEST_P(OffsetRefusal, FailsWithItsMessage) { EXPECT_EQ(Refusal(GetParam().file()), std::string(kObjectName) + ": " + GetParam().message); }

INSTANTIATE_TEST_SUITE_P(Objects, OffsetRefusal, testing::ValuesIn(kOffsetCases),
                         [](const testing::TestParamInfo<FileCase>& info) { return std::string(info.param.name); });

// Archives: the small plug-in as the one member, with its bytes or its header changed.
constexpr size_t kMagicBytes = 8, kHeaderBytes = 60, kSizeAt = 48;

std::string SmallArchive() { return ArchiveOf({{"small.o", MakeSmallPlugin().object.Bytes()}}, false); }

std::string WithSizeField(const std::string& text) {
  std::string archive = SmallArchive();
  archive.replace(kMagicBytes + kSizeAt, 10, (text + "          ").substr(0, 10));
  return archive;
}

const FileCase kArchiveCases[] = {
    {"OnlyATableOfContents", [] { return ArchiveOf({}); }, "holds no object"},
    {"AHeaderCutOff", [] { return SmallArchive().substr(0, kMagicBytes + 30); }, "an archive member header is cut off or malformed"},
    {"AHeaderWithoutItsEnd",
     [] {
       std::string archive = SmallArchive();
       archive[kMagicBytes + kHeaderBytes - 2] = ' ';
       return archive;
     },
     "an archive member header is cut off or malformed"},
    {"ASizeThatIsNoNumber", [] { return WithSizeField("12x"); }, "an archive member header has no size"},
    {"NoSize", [] { return WithSizeField(""); }, "an archive member header has no size"},
    {"AMemberPastTheEnd", [] { return WithSizeField("99999999"); }, "an archive member runs past the end"},
    {"ANameLongerThanItsMember",
     [] {
       std::string archive = SmallArchive();
       archive.replace(kMagicBytes, 16, "#1/99999        ");
       return archive;
     },
     "an archive member's name runs past it"},
};

class ArchiveRefusal : public MachOLoaderTest, public testing::WithParamInterface<FileCase> {};

TEST_P(ArchiveRefusal, FailsWithItsMessage) { EXPECT_EQ(Refusal(GetParam().file(), "lib.a"), "lib.a: " + GetParam().message); }

INSTANTIATE_TEST_SUITE_P(Archives, ArchiveRefusal, testing::ValuesIn(kArchiveCases),
                         [](const testing::TestParamInfo<FileCase>& info) { return std::string(info.param.name); });

using ArchiveMemberTest = MachOLoaderTest;

TEST_F(ArchiveMemberTest, AMemberThatIsNoObjectOfThisKindIsNamed) {
  SmallPlugin wide = MakeSmallPlugin();
  wide.object.header.magic = kMagic64;
  const std::string archive = ArchiveOf({{"small.o", MakeSmallPlugin().object.Bytes()}, {"wide.o", wide.object.Bytes()}});
  EXPECT_EQ(Refusal(archive, "lib.a"), "lib.a(wide.o): a 64-bit Mach-O file: the plug-in runs in a 32-bit process");
  EXPECT_EQ(Refusal(ArchiveOf({{"notes.txt", "a text file of notes, and no object at all"}}), "lib.a"), "lib.a(notes.txt): not a 32-bit Mach-O object");
}

}  // namespace
}  // namespace kzr::macho_test
