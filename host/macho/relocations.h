// The i386 relocations of the laid-out objects, applied as a linker applies them when it moves
// each section to its place in the image: GENERIC_RELOC_VANILLA (to a symbol, to a section, or
// scattered, to an address; absolute or pc-relative), GENERIC_RELOC_SECTDIFF and
// GENERIC_RELOC_LOCAL_SECTDIFF with their GENERIC_RELOC_PAIR. Any other kind fails by its name.
#ifndef KZR_HOST_MACHO_RELOCATIONS_H
#define KZR_HOST_MACHO_RELOCATIONS_H

#include <cstdint>
#include <string>
#include <vector>

#include "macho/object_reader.h"

namespace kzr::host::macho {

// One relocation entry decoded, plain or scattered.
struct Fixup {
  bool scattered;
  uint32_t type;
  uint32_t length;   // log2 of the field's bytes
  bool pcRelative;
  uint32_t offset;   // of the field in its section
  bool external;     // plain: symbolOrSection is a symbol's index, else a 1-based section number
  uint32_t symbolOrSection;
  uint32_t objectAddress;  // scattered: the address in the object that the entry refers to
};

Fixup DecodeRelocation(const RelocationEntry& entry);

// "GENERIC_RELOC_TLV"; "relocation kind 9" for a kind the format does not name.
std::string RelocationKindName(uint32_t type);

// Applies the relocations of every mapped section; symbols must be bound. Throws
// std::runtime_error naming the object, the section and the kind or length it does not apply.
void ApplyRelocations(const std::vector<MachObject>& objects);

}  // namespace kzr::host::macho

#endif
