// One relocatable i386 Mach-O object as the loader needs it: its sections with their relocation
// entries, its symbols and its indirect symbol table, every offset checked against its bytes.
#ifndef KZR_HOST_MACHO_OBJECT_READER_H
#define KZR_HOST_MACHO_OBJECT_READER_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "macho/archive_members.h"
#include "macho/macho_format.h"

namespace kzr::host::macho {

struct ObjectSection {
  Section header;
  std::string segment;  // "__TEXT"
  std::string name;     // "__text"
  std::string_view contents;  // empty for zero-fill
  std::vector<RelocationEntry> relocations;
  uintptr_t loadedAddress = 0;  // where the image holds it; 0: not mapped (compact unwind, __eh_frame)

  uint32_t Type() const { return header.flags & kSectionTypeMask; }
  // "__TEXT,__text", as messages name the section.
  std::string FullName() const { return segment + "," + name; }
  // Whether it is the object's unwind information, which the loader converts and never maps.
  bool IsEhFrame() const { return segment == "__TEXT" && name == "__eh_frame"; }
  bool Holds(uint32_t objectAddress) const {
    return objectAddress >= header.address && objectAddress - header.address < header.size;
  }
  // Where an address of the object within this section lies in the image.
  uintptr_t Loaded(uint32_t objectAddress) const { return loadedAddress + (objectAddress - header.address); }
};

struct ObjectSymbol {
  std::string name;
  SymbolEntry entry;
  uintptr_t address = 0;  // once bound: where the image or the process holds it (0: a weak import missing)

  uint8_t Kind() const { return entry.type & kSymbolKindMask; }
  bool External() const { return (entry.type & kSymbolExternal) != 0; }
  bool Exported() const { return External() && (entry.type & kSymbolPrivateExternal) == 0; }
  bool Defined() const { return Kind() == kSymbolInSection || Kind() == kSymbolAbsolute; }
};

// A weak definition of this object that another object's definition replaced, as the linker
// coalesces them: what refers to its bytes by address refers to the one kept.
struct ReplacedDefinition {
  uint32_t objectAddress;  // its first byte in the object
  uint32_t size;           // to the next symbol of its section, or the section's end
  uintptr_t kept;          // where the definition kept lies in the image
};

struct MachObject {
  std::string name;  // as errors name it: "libKZRIORegistry.a(node_child.cpp.o)"
  std::vector<ObjectSection> sections;  // in the order of the object; a symbol's section is index + 1
  std::vector<ObjectSymbol> symbols;
  std::vector<uint32_t> indirectSymbols;
  std::vector<ReplacedDefinition> replaced;  // set when the symbols are bound

  // "__TEXT,__text" of the section at `index`.
  std::string SectionName(size_t index) const;
  // The section that holds an address of the object; throws when none does.
  const ObjectSection& SectionHolding(uint32_t objectAddress, const char* what) const;
  // Where the image holds an address of the object; throws when no mapped section holds it.
  uintptr_t ImageAddress(uint32_t objectAddress, const char* what) const;
  // The weak definition replaced by another object's that holds an address of the object; null when none.
  const ReplacedDefinition* ReplacedHolding(uint32_t objectAddress) const;
  // Where a reference to an address of the object goes: ImageAddress, or into the definition
  // kept when the address lies in a weak definition replaced by another object's.
  uintptr_t ReferencedAddress(uint32_t objectAddress, const char* what) const;
};

// Reads an i386 MH_OBJECT. Throws std::runtime_error naming the object and what is wrong: another
// architecture or file type (a linked image), a load command or section it cannot take, an
// offset past the end.
MachObject ReadMachObject(const ObjectBytes& object);

}  // namespace kzr::host::macho

#endif
