// A writer of small i386 Mach-O objects and BSD archives of them, for the loader's tests: sections
// with their bytes and relocation entries, symbols, the indirect symbol table, written as an
// assembler lays them out (the load commands, then the sections' bytes, relocations, indirect
// table, symbols and strings), with where each part landed so that a test can cut or patch it.
#ifndef KZR_TESTS_MACHO_MACHO_WRITER_H
#define KZR_TESTS_MACHO_MACHO_WRITER_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "macho/macho_format.h"

namespace kzr::macho_test {

namespace format = kzr::host::macho;

// Relocation entries as the assembler writes them (4-byte fields unless `length` says otherwise:
// 0 one byte, 1 two, 2 four, 3 eight).
format::RelocationEntry PlainRelocation(uint32_t offset, uint32_t type, bool external, uint32_t symbolOrSection,
                                        bool pcRelative = false, uint32_t length = 2);
format::RelocationEntry ScatteredRelocation(uint32_t offset, uint32_t type, uint32_t objectAddress,
                                            bool pcRelative = false, uint32_t length = 2);

struct SectionPlan {
  std::string segment = "__TEXT";
  std::string name = "__text";
  uint32_t flags = format::kRegular;
  uint32_t alignmentPower = 0;
  std::string bytes;          // its contents; a zero-fill section has none and `zeroFillBytes`
  uint32_t zeroFillBytes = 0;
  uint32_t reserved1 = 0;     // pointer sections: their first entry in the indirect table
  std::vector<format::RelocationEntry> relocations;
};

// Where the parts of a written object lie in its bytes.
struct WrittenObject {
  std::string bytes;
  size_t segmentCommandAt = 0;
  size_t symbolTableCommandAt = 0;
  size_t dynamicSymbolsCommandAt = 0;
  std::vector<size_t> sectionHeaderAt;  // by section number - 1
  size_t symbolsAt = 0;
  size_t stringsAt = 0;

  // The header of section `number` (1-based) and the file's bytes, for patching a field.
  size_t SectionField(uint8_t number, size_t fieldOffset) const { return sectionHeaderAt.at(number - 1u) + fieldOffset; }
};

class ObjectWriter {
 public:
  format::Header header{format::kMagic32, format::kCpuTypeI386, 3, format::kFileTypeObject, 0, 0, 0};

  // Adds a section after the last one in the object's address space, at its alignment; returns
  // its number (1-based, as symbols and relocations name it).
  uint8_t AddSection(SectionPlan section);
  SectionPlan& SectionNumbered(uint8_t number) { return sections_.at(number - 1u); }
  // The address in the object of byte `offset` of section `number`.
  uint32_t Address(uint8_t number, uint32_t offset = 0) const;

  // Adds a symbol, returning its index: defined in section `number` at `offset` (external unless
  // `type` says otherwise), or undefined (an import, or a definition of another object).
  uint32_t Define(const std::string& name, uint8_t number, uint32_t offset, uint16_t description = 0,
                  uint8_t type = format::kSymbolInSection | format::kSymbolExternal);
  uint32_t Undefined(const std::string& name, uint16_t description = 0);
  uint32_t AddSymbol(const std::string& name, format::SymbolEntry entry);

  void AddIndirectSymbol(uint32_t entry) { indirect_.push_back(entry); }

  WrittenObject Write() const;
  std::string Bytes() const { return Write().bytes; }

 private:
  struct NamedSymbol {
    std::string name;
    format::SymbolEntry entry;
  };
  std::vector<SectionPlan> sections_;
  std::vector<uint32_t> addresses_;
  std::vector<NamedSymbol> symbols_;
  std::vector<uint32_t> indirect_;
};

struct ArchiveMember {
  std::string name;
  std::string bytes;
};

// A BSD archive ("#1/length" names before each member's bytes), as a Mac's libtool writes it,
// with a table of contents first unless `tableOfContents` is false.
std::string ArchiveOf(const std::vector<ArchiveMember>& members, bool tableOfContents = true);

// `bytes` with the 4-byte little-endian word at `offset` set to `value`.
std::string Patched(std::string bytes, size_t offset, uint32_t value);

}  // namespace kzr::macho_test

#endif
