// Each 4-byte field holds what the assembler computed with the object's own addresses: a
// reference moves by how far its target moved (a symbol's address, the target section's shift,
// or the shift of the section holding a scattered entry's address), a pc-relative one also less
// how far the field itself moved, and a difference A - B by A's shift less B's.
#include "macho/relocations.h"

#include <cstring>

#include "macho/load_error.h"

namespace kzr::host::macho {

Fixup DecodeRelocation(const RelocationEntry& entry) {
  const auto first = static_cast<uint32_t>(entry.address);
  if ((first & kScatteredRelocation) != 0) {
    return {true, (first >> 24) & 0xf, (first >> 28) & 0x3, ((first >> 30) & 1) != 0, first & 0xffffff, false, 0, entry.fields};
  }
  return {false, entry.fields >> 28, (entry.fields >> 25) & 0x3, ((entry.fields >> 24) & 1) != 0, first,
          ((entry.fields >> 27) & 1) != 0, entry.fields & 0xffffff, 0};
}

std::string RelocationKindName(uint32_t type) {
  static const char* const kNames[] = {"GENERIC_RELOC_VANILLA", "GENERIC_RELOC_PAIR", "GENERIC_RELOC_SECTDIFF",
                                       "GENERIC_RELOC_PB_LA_PTR", "GENERIC_RELOC_LOCAL_SECTDIFF", "GENERIC_RELOC_TLV"};
  return type < sizeof kNames / sizeof kNames[0] ? kNames[type] : "relocation kind " + std::to_string(type);
}

namespace {

// How far a reference to the object's address moves with the image (into the definition kept
// where the address lies in a weak definition that another object's replaced).
uint32_t ShiftOf(const MachObject& object, uint32_t objectAddress, const char* what) {
  return static_cast<uint32_t>(object.ReferencedAddress(objectAddress, what) - objectAddress);
}

uint32_t SectionShift(const MachObject& object, uint32_t sectionNumber, const std::string& where) {
  if (sectionNumber == kRelocationAbsolute) return 0;
  if (sectionNumber > object.sections.size()) FailLoad(where, "a relocation names no section");
  const ObjectSection& target = object.sections[sectionNumber - 1];
  if (target.loadedAddress == 0) FailLoad(where, "a relocation refers to " + object.SectionName(sectionNumber - 1) + ", which is not mapped");
  return static_cast<uint32_t>(target.loadedAddress - target.header.address);
}

// How far the target of a GENERIC_RELOC_VANILLA entry moved. An entry by section moves with the
// section, but where the address its field gives (`value`, pc-relative from the field's end)
// lies in a weak definition replaced by another object's, into the one kept, as a linker
// redirects every reference to the copy it drops.
uint32_t VanillaShift(const MachObject& object, const Fixup& fixup, uint32_t fieldAddress, uint32_t value, const std::string& where) {
  if (fixup.scattered) return ShiftOf(object, fixup.objectAddress, "a scattered relocation's target");
  if (fixup.external) {
    if (fixup.symbolOrSection >= object.symbols.size()) FailLoad(where, "a relocation names no symbol");
    return static_cast<uint32_t>(object.symbols[fixup.symbolOrSection].address);
  }
  const uint32_t shift = SectionShift(object, fixup.symbolOrSection, where);
  if (fixup.symbolOrSection == kRelocationAbsolute) return shift;
  const ReplacedDefinition* replaced = object.ReplacedHolding(fixup.pcRelative ? fieldAddress + 4 + value : value);
  return replaced != nullptr ? static_cast<uint32_t>(replaced->kept - replaced->objectAddress) : shift;
}

void ApplySection(const MachObject& object, size_t index) {
  const ObjectSection& section = object.sections[index];
  const std::string where = object.name + ": " + object.SectionName(index);
  const uint32_t fieldShift = static_cast<uint32_t>(section.loadedAddress - section.header.address);
  const std::vector<RelocationEntry>& entries = section.relocations;
  for (size_t i = 0; i < entries.size(); ++i) {
    const Fixup fixup = DecodeRelocation(entries[i]);
    if (fixup.length != 2) {
      FailLoad(where, "a " + std::to_string(1u << fixup.length) + "-byte " + RelocationKindName(fixup.type) + ": the loader applies 4-byte ones");
    }
    if (fixup.offset > section.header.size || section.header.size - fixup.offset < 4) FailLoad(where, "a relocation lies past the section");
    uint32_t value;
    void* field = reinterpret_cast<void*>(section.loadedAddress + fixup.offset);
    std::memcpy(&value, field, 4);
    switch (fixup.type) {
      case kRelocationVanilla:
        value += VanillaShift(object, fixup, section.header.address + fixup.offset, value, where) - (fixup.pcRelative ? fieldShift : 0);
        break;
      case kRelocationSectionDifference:
      case kRelocationLocalSectionDifference: {
        const Fixup pair = i + 1 < entries.size() ? DecodeRelocation(entries[i + 1]) : Fixup{};
        if (!fixup.scattered || fixup.pcRelative || !pair.scattered || pair.type != kRelocationPair) {
          FailLoad(where, RelocationKindName(fixup.type) + " without its GENERIC_RELOC_PAIR");
        }
        ++i;
        value += ShiftOf(object, fixup.objectAddress, "a difference's first term") -
                 ShiftOf(object, pair.objectAddress, "a difference's second term");
        break;
      }
      default:
        FailLoad(where, RelocationKindName(fixup.type) + " is a relocation kind the loader does not apply");
    }
    std::memcpy(field, &value, 4);
  }
}

}  // namespace

void ApplyRelocations(const std::vector<MachObject>& objects) {
  for (const MachObject& object : objects) {
    for (size_t s = 0; s < object.sections.size(); ++s) {
      if (object.sections[s].loadedAddress != 0) ApplySection(object, s);
    }
  }
}

}  // namespace kzr::host::macho
