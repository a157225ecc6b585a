// The library variant without IORegistryEntryCopyPath: its dynamic symbol table defines every
// other I/O Kit function but not that one, so a program that weak-links it finds NULL. The table
// is read from the file rather than by loading it, since a second copy of the library in the
// process would clash with the first.
#include <elf.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

// The names of the symbols that a 32-bit ELF shared object defines in its dynamic symbol table.
std::set<std::string> DefinedDynamicSymbols(const char* path) {
  std::ifstream file(path, std::ios::binary);
  std::vector<char> image((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::set<std::string> names;
  if (image.size() < sizeof(Elf32_Ehdr)) return names;
  const auto* header = reinterpret_cast<const Elf32_Ehdr*>(image.data());
  bool whole = header->e_shoff + header->e_shnum * sizeof(Elf32_Shdr) <= image.size();
  if (header->e_ident[EI_CLASS] != ELFCLASS32 || !whole) return names;
  const auto* sections = reinterpret_cast<const Elf32_Shdr*>(image.data() + header->e_shoff);
  for (int index = 0; index < header->e_shnum; ++index) {
    if (sections[index].sh_type != SHT_DYNSYM) continue;
    const char* strings = image.data() + sections[sections[index].sh_link].sh_offset;
    const auto* symbols = reinterpret_cast<const Elf32_Sym*>(image.data() + sections[index].sh_offset);
    for (size_t symbol = 0; symbol < sections[index].sh_size / sizeof(Elf32_Sym); ++symbol) {
      if (symbols[symbol].st_shndx != SHN_UNDEF) names.insert(strings + symbols[symbol].st_name);
    }
  }
  return names;
}

TEST(IOKitWithoutCopyPath, TheVariantDefinesEveryFunctionButCopyPath) {
  std::set<std::string> defined = DefinedDynamicSymbols(KZR_IOKIT_NOCOPYPATH_LIBRARY);
  ASSERT_FALSE(defined.empty()) << "no dynamic symbols read from " << KZR_IOKIT_NOCOPYPATH_LIBRARY;
  EXPECT_EQ(defined.count("IORegistryEntryCopyPath"), 0u);
  for (const char* function : {"IORegistryEntryGetPath", "IOServiceGetMatchingServices", "IOObjectRelease",
                               "IORegistryEntryCreateCFProperties", "kIOMasterPortDefault"}) {
    EXPECT_EQ(defined.count(function), 1u) << function;
  }
}

}  // namespace
