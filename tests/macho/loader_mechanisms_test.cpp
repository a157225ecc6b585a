// What the loader does with objects it takes, where the runs of the suites over the plug-in's
// archive do not show it (the archive has no lazy pointers, no absolute indirect entries, no weak
// definition beside a strong one): the initialisers run in the objects' order, each import bound
// through either kind of pointer section (a weak one the process lacks to 0), local and absolute
// pointer slots, which of several definitions of one name every reference reaches, the stack
// guard, both forms of archive names, and a failed load giving its pages back.
#include <IOKit/IOKitLib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "macho/loader_test.h"

namespace kzr::macho_test {
namespace {

using namespace kzr::host::macho;

constexpr uint32_t kFieldOfLoad = 1;   // LoadEax's address field
constexpr uint32_t kFieldOfStore = 12;  // in AppendDigitCode: after the load (5 bytes), the digit (6) and the store's opcode

// counter = counter * 10 + digit; the counter's address in its two fields.
std::string AppendDigitCode(uint32_t counter, uint8_t digit) {
  return LoadEax(counter) + AppendDigitToEax(digit) + StoreEax(counter) + Return();
}

// The relocation entries of AppendDigitCode at `at`: by section, or (external) by symbol.
void RelocateCounter(SectionPlan& text, uint32_t at, bool external, uint32_t sectionOrSymbol) {
  for (uint32_t field : {kFieldOfLoad, kFieldOfStore}) {
    text.relocations.push_back(PlainRelocation(at + field, kRelocationVanilla, external, sectionOrSymbol));
  }
}

// A __mod_init_func whose pointers name these offsets of section `text`.
SectionPlan InitialiserPointers(const ObjectWriter& object, uint8_t text, const std::vector<uint32_t>& offsets) {
  SectionPlan pointers{.segment = "__DATA", .name = "__mod_init_func", .flags = kModInitFunctionPointers, .alignmentPower = 2};
  for (size_t i = 0; i < offsets.size(); ++i) {
    SetField(pointers, static_cast<uint32_t>(i * 4), object.Address(text, offsets[i]));
    pointers.relocations.push_back(PlainRelocation(static_cast<uint32_t>(i * 4), kRelocationVanilla, false, text));
  }
  return pointers;
}

using InitialiserTest = MachOLoaderTest;

TEST_F(InitialiserTest, EveryInitialiserRunsOnceInTheObjectsOrderThenTheirSectionsOrder) {
  // first.o: _REALPluginMain returns the counter (zero-fill, so 0 at first); initialisers 1 then 2.
  ObjectWriter first;
  const uint8_t firstText = first.AddSection({.bytes = std::string(6 + 2 * 17, '\0')});
  const uint8_t counter = first.AddSection({.segment = "__DATA", .name = "__bss", .flags = kZeroFill, .alignmentPower = 2, .zeroFillBytes = 4});
  const uint32_t counterAddress = first.Address(counter);
  SectionPlan& text = first.SectionNumbered(firstText);
  text.bytes = ReturnWordAt(counterAddress) + AppendDigitCode(counterAddress, 1) + AppendDigitCode(counterAddress, 2);
  text.relocations.push_back(PlainRelocation(kFieldOfLoad, kRelocationVanilla, false, counter));
  RelocateCounter(text, 6, false, counter);
  RelocateCounter(text, 6 + 17, false, counter);
  first.AddSection(InitialiserPointers(first, firstText, {6, 6 + 17}));
  first.Define("_REALPluginMain", firstText, 0);
  first.Define("_kzrCounter", counter, 0);
  // second.o: initialiser 3, which reaches the counter through its name.
  ObjectWriter second;
  const uint8_t secondText = second.AddSection({.bytes = AppendDigitCode(0, 3)});
  RelocateCounter(second.SectionNumbered(secondText), 0, true, second.Undefined("_kzrCounter"));
  second.AddSection(InitialiserPointers(second, secondText, {0}));

  EXPECT_EQ(RunMain(ArchiveOf({{"first.o", first.Bytes()}, {"second.o", second.Bytes()}}), "lib.a"), 123u);
  EXPECT_EQ(RunMain(ArchiveOf({{"second.o", second.Bytes()}, {"first.o", first.Bytes()}}), "lib.a"), 312u);
}

// The small plug-in with one pointer section of one slot, which _REALPluginMain returns (or, with
// `throughSlot`, the word the slot points at).
struct PointerSlot {
  uint32_t sectionType;
  uint32_t indirectEntry;  // a symbol's index, or kIndirectSymbolLocal and kIndirectSymbolAbsolute
  uint32_t slotValue;      // as the assembler wrote it
};

std::string WithPointerSlot(SmallPlugin& plugin, const PointerSlot& slot, bool throughSlot) {
  const uint8_t pointers = plugin.object.AddSection({.segment = "__DATA",
                                                      .name = slot.sectionType == kLazySymbolPointers ? "__la_symbol_ptr" : "__nl_symbol_ptr",
                                                      .flags = slot.sectionType, .alignmentPower = 2});
  SetField(plugin.object.SectionNumbered(pointers), 0, slot.slotValue);
  plugin.object.AddIndirectSymbol(slot.indirectEntry);
  SectionPlan& text = plugin.object.SectionNumbered(plugin.text);
  text.bytes = LoadEax(plugin.object.Address(pointers)) + (throughSlot ? LoadEaxThroughEax() : "") + Return();
  text.relocations = {PlainRelocation(kFieldOfLoad, kRelocationVanilla, false, pointers)};
  return plugin.object.Bytes();
}

struct ImportCase {
  const char* name;
  const char* import;
  bool weak;
  uint32_t sectionType;
  uintptr_t expected;
};

void PrintTo(const ImportCase& bound, std::ostream* out) { *out << bound.name; }

const ImportCase kImportCases[] = {
    {"AFunctionOfTheCLibrary", "_free", false, kNonLazySymbolPointers, reinterpret_cast<uintptr_t>(&free)},
    {"ThroughALazyPointer", "_calloc", false, kLazySymbolPointers, reinterpret_cast<uintptr_t>(&calloc)},
    {"AWeakImportThatIsThere", "_IORegistryEntryCopyPath", true, kLazySymbolPointers, reinterpret_cast<uintptr_t>(&IORegistryEntryCopyPath)},
    {"AWeakImportThatIsMissing", "dyld_stub_binder", true, kNonLazySymbolPointers, 0},
};

class ImportBinding : public MachOLoaderTest, public testing::WithParamInterface<ImportCase> {};

TEST_P(ImportBinding, TheSlotHoldsWhatTheProcessHasUnderTheName) {
  SmallPlugin plugin = MakeSmallPlugin();
  const uint32_t import = plugin.object.Undefined(GetParam().import, GetParam().weak ? kWeakReference : 0);
  EXPECT_EQ(RunMain(WithPointerSlot(plugin, {GetParam().sectionType, import, 0x0badf00d}, false)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Imports, ImportBinding, testing::ValuesIn(kImportCases),
                         [](const testing::TestParamInfo<ImportCase>& info) { return std::string(info.param.name); });

using PointerSlotTest = MachOLoaderTest;

TEST_F(PointerSlotTest, ALocalSlotPointsWhereItsTargetNowLies) {
  SmallPlugin plugin = MakeSmallPlugin();
  const uint32_t data = plugin.object.Address(plugin.data);
  EXPECT_EQ(RunMain(WithPointerSlot(plugin, {kNonLazySymbolPointers, kIndirectSymbolLocal, data}, true)), kDataWord);
}

TEST_F(PointerSlotTest, AnAbsoluteSlotKeepsItsValue) {
  SmallPlugin plugin = MakeSmallPlugin();
  EXPECT_EQ(RunMain(WithPointerSlot(plugin, {kNonLazySymbolPointers, kIndirectSymbolLocal | kIndirectSymbolAbsolute, 0x12345678}, false)),
            0x12345678u);
}

TEST_F(PointerSlotTest, TheStackGuardIsOneRandomWordPerProcessEndingInAZeroByte) {
  SmallPlugin first = MakeSmallPlugin();
  const uint32_t guard = first.object.Undefined("___stack_chk_guard");
  const uint32_t value = RunMain(WithPointerSlot(first, {kNonLazySymbolPointers, guard, 0}, true));
  EXPECT_EQ(value & 0xff, 0u);
  EXPECT_NE(value, 0u);
  SmallPlugin second = MakeSmallPlugin();
  EXPECT_EQ(RunMain(WithPointerSlot(second, {kNonLazySymbolPointers, second.object.Undefined("___stack_chk_guard"), 0}, true)), value);
}

// Two objects defining _kzrValue (1 in first.o, 2 in second.o), weak or strong; first.o's
// _REALPluginMain returns it, reached through its name or by its own copy's address.
enum class Reference { kByName, kBySectionAddress, kByScatteredAddress };

struct DefinitionCase {
  const char* name;
  bool firstWeak, secondWeak;
  Reference reference;
  uint32_t expected;
};

void PrintTo(const DefinitionCase& defined, std::ostream* out) { *out << defined.name; }

std::string ValueObject(uint32_t value, bool weak) {
  ObjectWriter object;
  const uint8_t data = object.AddSection({.segment = "__DATA", .name = "__data", .alignmentPower = 2, .bytes = std::string(4, '\0')});
  SetField(object.SectionNumbered(data), 0, value);
  object.Define("_kzrValue", data, 0, weak ? kWeakDefinition : 0);
  return object.Bytes();
}

std::string ReaderObject(bool weak, Reference reference) {
  ObjectWriter object;
  const uint8_t text = object.AddSection({.bytes = ReturnWordAt(0)});
  // The value 1, then a word of another definition, so that the value is a definition of one word.
  const uint8_t data = object.AddSection({.segment = "__DATA", .name = "__data", .alignmentPower = 2, .bytes = std::string("\x01\0\0\0\0\0\0\0", 8)});
  object.Define("_REALPluginMain", text, 0);
  const uint32_t value = object.Define("_kzrValue", data, 0, weak ? kWeakDefinition : 0);
  object.Define("_kzrAfterTheValue", data, 4);
  SectionPlan& code = object.SectionNumbered(text);
  const uint32_t address = object.Address(data);
  switch (reference) {
    case Reference::kByName: code.relocations = {PlainRelocation(kFieldOfLoad, kRelocationVanilla, true, value)}; break;
    case Reference::kBySectionAddress:
      SetField(code, kFieldOfLoad, address);
      code.relocations = {PlainRelocation(kFieldOfLoad, kRelocationVanilla, false, data)};
      break;
    case Reference::kByScatteredAddress:
      SetField(code, kFieldOfLoad, address);
      code.relocations = {ScatteredRelocation(kFieldOfLoad, kRelocationVanilla, address)};
      break;
  }
  return object.Bytes();
}

const DefinitionCase kDefinitionCases[] = {
    {"AStrongOneAfterAWeakOneWins", true, false, Reference::kByName, 2},
    {"AStrongOneAfterAWeakOneWinsForAReferenceByAddress", true, false, Reference::kBySectionAddress, 2},
    {"AStrongOneAfterAWeakOneWinsForAScatteredReference", true, false, Reference::kByScatteredAddress, 2},
    {"AStrongOneBeforeAWeakOneWins", false, true, Reference::kByName, 1},
    {"TheFirstOfTwoWeakOnesWins", true, true, Reference::kByName, 1},
    {"TheFirstOfTwoWeakOnesWinsForAReferenceByAddress", true, true, Reference::kBySectionAddress, 1},
};

class DefinitionChoice : public MachOLoaderTest, public testing::WithParamInterface<DefinitionCase> {};

TEST_P(DefinitionChoice, EveryReferenceReachesTheDefinitionKept) {
  const DefinitionCase& defined = GetParam();
  const std::string archive =
      ArchiveOf({{"first.o", ReaderObject(defined.firstWeak, defined.reference)}, {"second.o", ValueObject(2, defined.secondWeak)}});
  EXPECT_EQ(RunMain(archive, "lib.a"), defined.expected);
}

INSTANTIATE_TEST_SUITE_P(Definitions, DefinitionChoice, testing::ValuesIn(kDefinitionCases),
                         [](const testing::TestParamInfo<DefinitionCase>& info) { return std::string(info.param.name); });

using ArchiveFormTest = MachOLoaderTest;

// A member of an archive in the GNU form of short names ("name/"), padded to an even size.
std::string GnuMember(const std::string& name, const std::string& bytes) {
  char header[61];
  std::snprintf(header, sizeof header, "%-16s%-12s%-6s%-6s%-8s%-10zu`\n", (name + "/").c_str(), "0", "0", "0", "100644", bytes.size());
  return std::string(header, 60) + bytes + (bytes.size() % 2 != 0 ? "\n" : "");
}

TEST_F(ArchiveFormTest, ShortGnuNamesAndMembersOfAnOddSizeLoad) {
  std::string odd = MakeSmallPlugin().object.Bytes();
  if (odd.size() % 2 == 0) odd += '!';
  EXPECT_EQ(RunMain("!<arch>\n" + GnuMember("small.o", odd) + GnuMember("value.o", ValueObject(2, false)), "lib.a"), kDataWord);
  EXPECT_EQ(Refusal("!<arch>\n" + GnuMember("small.o", odd) + GnuMember("value.o", ValueObject(2, false).substr(0, 3)), "lib.a"),
            "lib.a(value.o): the Mach-O header runs past the end");
}

using FailedLoadTest = MachOLoaderTest;

// The process's mapped bytes, from /proc/self/statm.
size_t MappedBytes() {
  FILE* statm = std::fopen("/proc/self/statm", "r");
  unsigned long pages = 0;
  if (statm == nullptr || std::fscanf(statm, "%lu", &pages) != 1) ADD_FAILURE() << "cannot read /proc/self/statm";
  if (statm != nullptr) std::fclose(statm);
  return pages * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

TEST_F(FailedLoadTest, AFailedLoadGivesItsPagesBack) {
  constexpr uint32_t kLarge = 64u << 20;
  SmallPlugin plugin = MakeSmallPlugin();
  plugin.object.AddSection({.segment = "__DATA", .name = "__bss", .flags = kZeroFill, .zeroFillBytes = kLarge});
  plugin.object.Undefined("_kzrNotImported");
  const std::string file = plugin.object.Bytes();
  const size_t before = MappedBytes();
  for (int load = 0; load < 32; ++load) {
    EXPECT_EQ(Refusal(file), "small.o: imports _kzrNotImported, which darwin/macos-10.7-imports.txt does not list");
  }
  EXPECT_LT(MappedBytes() - before, size_t{kLarge});
}

}  // namespace
}  // namespace kzr::macho_test
