// Objects whose form is sound but whose content the loader does not take, each refused with its
// one message before any of it runs: relocation kinds and lengths it does not apply, section
// types it does not map, symbols it does not allocate, imports that do not bind, definitions
// that clash, pointer sections that name nothing, an entry point or initialiser outside the code.
#include <functional>
#include <string>

#include "macho/loader_test.h"

namespace kzr::macho_test {
namespace {

using namespace kzr::host::macho;

struct ContentCase {
  const char* name;
  std::function<std::string()> file;
  std::string message;  // whole
};

void PrintTo(const ContentCase& refused, std::ostream* out) { *out << refused.name; }

std::string Changed(const std::function<void(SmallPlugin&)>& change) {
  SmallPlugin plugin = MakeSmallPlugin();
  change(plugin);
  return plugin.object.Bytes();
}

// The small plug-in with one more relocation entry in its code, after the one it has at 1.
std::string WithCodeRelocation(RelocationEntry entry) {
  return Changed([entry](SmallPlugin& plugin) { plugin.object.SectionNumbered(plugin.text).relocations.push_back(entry); });
}

// The small plug-in with its one relocation entry of the given length instead of 4 bytes.
std::string WithCodeRelocationOfLength(uint32_t length) {
  return Changed([length](SmallPlugin& plugin) {
    plugin.object.SectionNumbered(plugin.text).relocations = {PlainRelocation(1, kRelocationVanilla, false, plugin.data, false, length)};
  });
}

std::string WithSection(SectionPlan section) {
  return Changed([section](SmallPlugin& plugin) { plugin.object.AddSection(section); });
}

std::string WithSymbol(const std::string& name, SymbolEntry entry) {
  return Changed([name, entry](SmallPlugin& plugin) { plugin.object.AddSymbol(name, entry); });
}

std::string WithImport(const std::string& name) {
  return Changed([name](SmallPlugin& plugin) { plugin.object.Undefined(name); });
}

// The small plug-in with a non-lazy pointer section of `slots` words (holding `value`) whose
// indirect entries are `entries`, the first naming an import of _free.
std::string WithPointerSlots(uint32_t slots, const std::vector<uint32_t>& entries, uint32_t value = 0) {
  return Changed([=](SmallPlugin& plugin) {
    SectionPlan pointers{.segment = "__DATA", .name = "__nl_symbol_ptr", .flags = kNonLazySymbolPointers, .alignmentPower = 2};
    for (uint32_t slot = 0; slot < slots; ++slot) SetField(pointers, slot * 4, value);
    plugin.object.AddSection(pointers);
    const uint32_t free = plugin.object.Undefined("_free");
    for (uint32_t entry : entries) plugin.object.AddIndirectSymbol(entry == 0 ? free : entry);
  });
}

// The small plug-in with a __mod_init_func section of these bytes.
std::string WithInitialiserBytes(const std::string& bytes) {
  return WithSection({.segment = "__DATA", .name = "__mod_init_func", .flags = kModInitFunctionPointers, .alignmentPower = 2, .bytes = bytes});
}

// An object whose _REALPluginMain is defined with this type, in this section (1 code, 2 data).
std::string WithEntryPoint(uint8_t type, uint8_t section) {
  ObjectWriter object;
  object.AddSection({.bytes = Return()});
  object.AddSection({.segment = "__DATA", .name = "__data", .bytes = std::string(4, '\0')});
  object.Define("_REALPluginMain", section, 0, 0, type);
  return object.Bytes();
}

const std::string kCode = "small.o: __TEXT,__text: ";
constexpr uint8_t kDefined = kSymbolInSection | kSymbolExternal;

const ContentCase kCases[] = {
    // Relocations.
    {"APreboundLazyPointerRelocation", [] { return WithCodeRelocation(PlainRelocation(1, kRelocationPrebound, false, 2)); },
     kCode + "GENERIC_RELOC_PB_LA_PTR is a relocation kind the loader does not apply"},
    {"AThreadLocalRelocation", [] { return WithCodeRelocation(PlainRelocation(1, kRelocationThreadLocal, true, 0)); },
     kCode + "GENERIC_RELOC_TLV is a relocation kind the loader does not apply"},
    {"RelocationKindSix", [] { return WithCodeRelocation(PlainRelocation(1, 6, false, 2)); },
     kCode + "relocation kind 6 is a relocation kind the loader does not apply"},
    {"ScatteredRelocationKindFifteen", [] { return WithCodeRelocation(ScatteredRelocation(1, 15, 8)); },
     kCode + "relocation kind 15 is a relocation kind the loader does not apply"},
    {"APairAlone", [] { return WithCodeRelocation(ScatteredRelocation(1, kRelocationPair, 8)); },
     kCode + "GENERIC_RELOC_PAIR is a relocation kind the loader does not apply"},
    {"AOneByteRelocation", [] { return WithCodeRelocationOfLength(0); }, kCode + "a 1-byte GENERIC_RELOC_VANILLA: the loader applies 4-byte ones"},
    {"ATwoByteRelocation", [] { return WithCodeRelocationOfLength(1); }, kCode + "a 2-byte GENERIC_RELOC_VANILLA: the loader applies 4-byte ones"},
    {"AnEightByteRelocation", [] { return WithCodeRelocationOfLength(3); }, kCode + "a 8-byte GENERIC_RELOC_VANILLA: the loader applies 4-byte ones"},
    {"ARelocationPastItsSection", [] { return WithCodeRelocation(PlainRelocation(3, kRelocationVanilla, false, 2)); },
     kCode + "a relocation lies past the section"},
    {"ARelocationToNoSymbol", [] { return WithCodeRelocation(PlainRelocation(1, kRelocationVanilla, true, 7)); },
     kCode + "a relocation names no symbol"},
    {"ARelocationToNoSection", [] { return WithCodeRelocation(PlainRelocation(1, kRelocationVanilla, false, 9)); },
     kCode + "a relocation names no section"},
    {"ARelocationToASectionNotMapped",
     [] {
       return Changed([](SmallPlugin& plugin) {
         const uint8_t unwind = plugin.object.AddSection(
             {.segment = "__LD", .name = "__compact_unwind", .flags = kAttributeDebug, .alignmentPower = 2, .bytes = std::string(4, '\0')});
         plugin.object.SectionNumbered(plugin.text).relocations.push_back(PlainRelocation(1, kRelocationVanilla, false, unwind));
       });
     },
     kCode + "a relocation refers to __LD,__compact_unwind, which is not mapped"},
    {"ADifferenceWithoutItsPair", [] { return WithCodeRelocation(ScatteredRelocation(1, kRelocationSectionDifference, 8)); },
     kCode + "GENERIC_RELOC_SECTDIFF without its GENERIC_RELOC_PAIR"},
    {"ALocalDifferenceFollowedByAPlainEntry",
     [] {
       return Changed([](SmallPlugin& plugin) {
         auto& relocations = plugin.object.SectionNumbered(plugin.text).relocations;
         relocations.insert(relocations.begin(), ScatteredRelocation(1, kRelocationLocalSectionDifference, 8));
       });
     },
     kCode + "GENERIC_RELOC_LOCAL_SECTDIFF without its GENERIC_RELOC_PAIR"},
    {"AScatteredTargetInNoSection", [] { return WithCodeRelocation(ScatteredRelocation(1, kRelocationVanilla, 0x1000)); },
     "small.o: a scattered relocation's target at 0x1000 lies in no section"},
    // Sections.
    {"SymbolStubs", [] { return WithSection({.name = "__symbol_stub", .flags = kSymbolStubs, .bytes = std::string(6, '\xf4')}); },
     "small.o: __TEXT,__symbol_stub holds symbol stubs (S_SYMBOL_STUBS), which the loader does not take"},
    {"Terminators",
     [] { return WithSection({.segment = "__DATA", .name = "__mod_term_func", .flags = kModTermFunctionPointers, .bytes = std::string(4, '\0')}); },
     "small.o: __DATA,__mod_term_func holds terminators (S_MOD_TERM_FUNC_POINTERS), which the loader does not run"},
    {"ThreadLocalData",
     [] { return WithSection({.segment = "__DATA", .name = "__thread_data", .flags = kThreadLocalRegular, .bytes = std::string(4, '\0')}); },
     "small.o: __DATA,__thread_data holds thread-local variables, which the loader does not take"},
    {"ThreadLocalZeroFill",
     [] { return WithSection({.segment = "__DATA", .name = "__thread_bss", .flags = kThreadLocalZeroFill, .zeroFillBytes = 4}); },
     "small.o: __DATA,__thread_bss holds thread-local variables, which the loader does not take"},
    {"ThreadLocalVariables",
     [] { return WithSection({.segment = "__DATA", .name = "__thread_vars", .flags = kThreadLocalVariables, .bytes = std::string(12, '\0')}); },
     "small.o: __DATA,__thread_vars holds thread-local variables, which the loader does not take"},
    {"AnUnknownSectionType", [] { return WithSection({.segment = "__DATA", .name = "__odd", .flags = 0x15, .bytes = std::string(4, '\0')}); },
     "small.o: __DATA,__odd is of section type 0x15, which the loader does not take"},
    {"ANameBreakingTheLine", [] { return WithSection({.segment = "__DATA", .name = "__odd\nname", .flags = 0x15, .bytes = std::string(4, '\0')}); },
     "small.o: __DATA,__odd\\x0aname is of section type 0x15, which the loader does not take"},
    {"AlignedBeyondAPage", [] { return WithSection({.segment = "__DATA", .name = "__aligned", .alignmentPower = 13, .bytes = std::string(4, '\0')}); },
     "small.o: __DATA,__aligned asks for an alignment beyond a page"},
    {"PointersInASectionNotMapped",
     [] { return WithSection({.segment = "__LD", .name = "__pointers", .flags = kNonLazySymbolPointers | kAttributeDebug, .bytes = std::string(4, '\0')}); },
     "small.o: __LD,__pointers holds pointers for the image, but is a section it does not map"},
    {"InitialisersInASectionNotMapped",
     [] { return WithSection({.name = "__eh_frame", .flags = kModInitFunctionPointers, .bytes = std::string(4, '\0')}); },
     "small.o: __TEXT,__eh_frame holds pointers for the image, but is a section it does not map"},
    {"TwoGigabytesOfZeroFill", [] { return WithSection({.segment = "__DATA", .name = "__bss", .flags = kZeroFill, .zeroFillBytes = 0x80000000}); },
     "small.o: __DATA,__bss of 0x80000000 bytes does not fit in the image"},
    // Symbols and definitions.
    {"ADefinitionInNoSection", [] { return WithSymbol("_kzrNowhere", {0, kDefined, 0, 0, 0}); }, "small.o: _kzrNowhere lies in no section"},
    {"ADefinitionPastTheSections", [] { return WithSymbol("_kzrNowhere", {0, kDefined, 9, 0, 0}); }, "small.o: _kzrNowhere lies in no section"},
    {"ACommonSymbol", [] { return WithSymbol("_kzrCommon", {0, kSymbolUndefined | kSymbolExternal, 0, 0, 16}); },
     "small.o: _kzrCommon is a common symbol, which the loader does not allocate"},
    {"AnIndirectSymbol", [] { return WithSymbol("_kzrAlias", {0, kSymbolIndirect | kSymbolExternal, 0, 0, 0}); },
     "small.o: _kzrAlias is an indirect or prebound symbol, which the loader does not take"},
    // Imports.
    {"AnImportTheListLacks", [] { return WithImport("_kzrNotImported"); },
     "small.o: imports _kzrNotImported, which darwin/macos-10.7-imports.txt does not list"},
    {"AListedImportTheProcessLacks", [] { return WithImport("dyld_stub_binder"); },
     "small.o: imports dyld_stub_binder, which this process does not have"},
    {"AnOptionalImportMadeStrong", [] { return WithImport("_IORegistryEntryCopyPath"); },
     "small.o: imports _IORegistryEntryCopyPath strongly, but it is optional (missing from some macOS the plug-in runs on, "
     "where dyld would refuse the plug-in): it must be a weak import"},
    // Pointer sections.
    {"PointerSlotsPastTheIndirectTable", [] { return WithPointerSlots(2, {0}); },
     "small.o: __DATA,__nl_symbol_ptr runs past the indirect symbol table"},
    {"APointerSlotNamingNoSymbol", [] { return WithPointerSlots(1, {40}); },
     "small.o: __DATA,__nl_symbol_ptr names a symbol past the symbol table"},
    {"ALocalPointerSlotToNoSection", [] { return WithPointerSlots(1, {kIndirectSymbolLocal}, 0x9999); },
     "small.o: a local pointer's target at 0x9999 lies in no section"},
    // The entry point and the initialisers.
    {"NoEntryPoint",
     [] {
       ObjectWriter object;
       object.Define("_kzrSomethingElse", object.AddSection({.bytes = Return()}), 0);
       return object.Bytes();
     },
     "small.o: exports no _REALPluginMain"},
    {"APrivateEntryPoint", [] { return WithEntryPoint(kDefined | kSymbolPrivateExternal, 1); }, "small.o: exports no _REALPluginMain"},
    {"ALocalEntryPoint", [] { return WithEntryPoint(kSymbolInSection, 1); }, "small.o: exports no _REALPluginMain"},
    {"AnEntryPointInData", [] { return WithEntryPoint(kDefined, 2); }, "small.o: _REALPluginMain lies outside the plug-in's code"},
    {"NothingToMap",
     [] {
       ObjectWriter object;
       object.AddSection({.segment = "__LD", .name = "__compact_unwind", .flags = kAttributeDebug, .bytes = std::string(4, '\0')});
       return object.Bytes();
     },
     "small.o: no section to map"},
    {"AnInitialiserAtZero", [] { return WithInitialiserBytes(std::string(4, '\0')); },
     "small.o: __DATA,__mod_init_func names an initialiser at 0x0, outside the plug-in's code"},
    {"PartOfAnInitialisersPointer", [] { return WithInitialiserBytes(std::string(6, '\0')); },
     "small.o: __DATA,__mod_init_func holds a part of a pointer"},
};

class ContentRefusal : public MachOLoaderTest, public testing::WithParamInterface<ContentCase> {};

TEST_P(ContentRefusal, FailsWithItsMessage) { EXPECT_EQ(Refusal(GetParam().file()), GetParam().message); }

INSTANTIATE_TEST_SUITE_P(Objects, ContentRefusal, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ContentCase>& info) { return std::string(info.param.name); });

using DefinitionClashTest = MachOLoaderTest;

TEST_F(DefinitionClashTest, TwoStrongDefinitionsOfOneNameInTwoObjectsFailNamingTheSecond) {
  const std::string object = MakeSmallPlugin().object.Bytes();
  EXPECT_EQ(Refusal(ArchiveOf({{"first.o", object}, {"second.o", object}}), "lib.a"),
            "lib.a(second.o): _REALPluginMain is defined twice in the plug-in");
}

}  // namespace
}  // namespace kzr::macho_test
