// The smallest plug-in objects the loader takes, for its tests to build on or to break: code
// whose _REALPluginMain returns a word of data, and the few i386 instructions the tests' code is
// made of, each with where its address field lies.
#ifndef KZR_TESTS_MACHO_SMALL_PLUGIN_H
#define KZR_TESTS_MACHO_SMALL_PLUGIN_H

#include <cstdint>
#include <string>

#include "macho/macho_writer.h"

namespace kzr::macho_test {

// The name the tests give a lone object, as the loader's messages name it.
constexpr const char* kObjectName = "small.o";
constexpr uint32_t kDataWord = 0x5eed5eed;

// mov eax, [address]: the address field at 1.
std::string LoadEax(uint32_t address);
// mov eax, [eax]
std::string LoadEaxThroughEax();
// mov [address], eax: the address field at 1.
std::string StoreEax(uint32_t address);
// eax = eax * 10 + digit
std::string AppendDigitToEax(uint8_t digit);
// ret
std::string Return();

// The code of _REALPluginMain, six bytes: the word at `address` returned (the field at 1).
std::string ReturnWordAt(uint32_t address);

struct SmallPlugin {
  ObjectWriter object;
  uint8_t text = 0;  // __TEXT,__text: _REALPluginMain at 0
  uint8_t data = 0;  // __DATA,__data: kDataWord at 0
  uint32_t mainSymbol = 0;
};

// An object whose _REALPluginMain returns kDataWord, the word of its data section, reached by an
// absolute section relocation; a test adds sections after these two.
SmallPlugin MakeSmallPlugin();

// The section's bytes with the 4-byte field at `offset` set to `value` (a relocated field's
// value as the assembler wrote it).
void SetField(SectionPlan& section, uint32_t offset, uint32_t value);

}  // namespace kzr::macho_test

#endif
