// The version-9 layouts: a 25-word class definition and a 12-word module definition whose entry
// tables keep the leading words of each wide entry.
#include "frame/table_narrowing.h"

#include <cstdlib>
#include <cstring>

namespace {

// Rebuilds a definition in place: its words are copied to a wide array, a narrow array is filled
// from that with each table address replaced by the address of a shortened copy, and the result
// goes back over the leading words. Addresses travel as 32-bit words, so the code depends on
// pointers of that size. A second pass over one definition would read short entries at the wide
// stride.
constexpr uint64_t kLargestTable = 0x7FFFFFFF;

uint32_t Address(const void* pointer) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer)); }
void* Pointer(uint32_t word) { return reinterpret_cast<void*>(static_cast<uintptr_t>(word)); }

// Narrows the 16-byte entries of an event table to 8 bytes, then points word 1 of every wide
// entry at its narrow copy.
uint32_t NarrowEvents(uint32_t table, uint32_t count) {
  void* narrow = NarrowTable(Pointer(table), count, kWideEventSize, kNarrowEventSize);
  if (narrow == nullptr) return 0;
  auto* wide = static_cast<uint32_t*>(Pointer(table));
  for (uint32_t i = 0; i < count; ++i) {
    // Entry 2 has its word 1 at wide[9] and receives the address narrow + 16. The copies were made
    // before this loop, so they keep the word 1 that the wide entries had until now.
    wide[i * (kWideEventSize / 4) + 1] = Address(static_cast<char*>(narrow) + i * kNarrowEventSize);
  }
  return Address(narrow);
}

uint32_t NarrowWords(uint32_t table, uint32_t count, size_t wideSize, size_t narrowSize) {
  return Address(NarrowTable(Pointer(table), count, wideSize, narrowSize));
}

}  // namespace

void* NarrowTable(const void* table, uint32_t count, size_t wideSize, size_t narrowSize) {
  if (table == nullptr || count == 0) return nullptr;
  // The product is taken in 64 bits so that a large count cannot wrap past the test. With 40-byte
  // entries, 53687091 is the highest count let through.
  if (static_cast<uint64_t>(count) * narrowSize > kLargestTable) return nullptr;
  char* narrow = static_cast<char*>(calloc(count, narrowSize));
  if (narrow == nullptr) return nullptr;
  for (uint32_t i = 0; i < count; ++i) {
    // Source and target advance by their own strides: going from 48 to 40 bytes, entry 2 is read
    // at byte 96 and written at byte 80. The narrow size must not exceed the wide one, or the copy
    // would run into the next entry.
    memcpy(narrow + i * narrowSize, static_cast<const char*>(table) + i * wideSize, narrowSize);
  }
  return narrow;
}

REALproperty* FixProperties(REALproperty* table, uint32_t count) {
  return static_cast<REALproperty*>(NarrowTable(table, count, sizeof(REALproperty), kNarrowPropertySize));
}

void NarrowClassDefinition(REALclassDefinition* definition, uint32_t version) {
  uint32_t wide[sizeof(REALclassDefinition) / 4];
  memcpy(wide, definition, sizeof wide);
  uint32_t narrow[kNarrowClassWords] = {};
  narrow[0] = version;
  memcpy(&narrow[1], &wide[1], 6 * 4);
  narrow[7] = Address(FixProperties(static_cast<REALproperty*>(Pointer(wide[7])), wide[8]));
  narrow[8] = wide[8];
  narrow[9] = NarrowWords(wide[9], wide[10], sizeof(REALmethodDefinition), kNarrowMethodSize);
  narrow[10] = wide[10];
  narrow[11] = NarrowEvents(wide[11], wide[12]);
  narrow[12] = wide[12];
  // Only words 13 to 15 are carried over. Words 16 and 17 of the narrow layout keep the zero from
  // the initialiser.
  memcpy(&narrow[13], &wide[13], 3 * 4);
  narrow[18] = NarrowWords(wide[18], wide[19], kWideConstantSize, kNarrowConstantSize);
  narrow[19] = wide[19];
  narrow[20] = wide[20];
  narrow[21] = Address(FixProperties(static_cast<REALproperty*>(Pointer(wide[21])), wide[22]));
  narrow[22] = wide[22];
  narrow[23] = NarrowWords(wide[23], wide[24], sizeof(REALmethodDefinition), kNarrowMethodSize);
  narrow[24] = wide[24];
  // The result must land in the same object, because InstanceData later reads the data offset that
  // the host writes into word 4 of it.
  memcpy(definition, narrow, sizeof narrow);
}

void NarrowModuleDefinition(REALmoduleDefinition* definition, uint32_t version) {
  uint32_t wide[sizeof(REALmoduleDefinition) / 4];
  memcpy(wide, definition, sizeof wide);
  // Each word keeps its position here, unlike a layout that shifts: only the version and the five
  // table addresses at even words 2 to 10 change, and each count stays right after its table.
  uint32_t narrow[kNarrowModuleWords] = {};
  narrow[0] = version;
  narrow[1] = wide[1];
  narrow[2] = NarrowWords(wide[2], wide[3], sizeof(REALmethodDefinition), kNarrowMethodSize);
  narrow[3] = wide[3];
  narrow[4] = NarrowWords(wide[4], wide[5], kWideConstantSize, kNarrowConstantSize);
  narrow[5] = wide[5];
  narrow[6] = Address(FixProperties(static_cast<REALproperty*>(Pointer(wide[6])), wide[7]));
  narrow[7] = wide[7];
  narrow[8] = NarrowWords(wide[8], wide[9], kWideStructureSize, kNarrowStructureSize);
  narrow[9] = wide[9];
  narrow[10] = NarrowWords(wide[10], wide[11], kWideEnumerationSize, kNarrowEnumerationSize);
  narrow[11] = wide[11];
  memcpy(definition, narrow, sizeof narrow);
}
