// The instructions as their bytes (i386, 32-bit operands), and the small plug-in put together.
#include "macho/small_plugin.h"

#include <cstring>

namespace kzr::macho_test {
namespace {

// Builds i386 instructions as raw byte strings, the opcode bytes first and then any address as the
// host lays out a uint32_t, and joins them into the code of a minimal object. MakeSmallPlugin adds
// both sections before it patches them through SetField, because the load needs the address of a
// data section that has to exist first.
std::string Word(uint32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); }

}  // namespace

std::string LoadEax(uint32_t address) { return "\xa1" + Word(address); }
std::string LoadEaxThroughEax() { return std::string("\x8b\x00", 2); }
std::string StoreEax(uint32_t address) { return "\xa3" + Word(address); }
std::string AppendDigitToEax(uint8_t digit) { return std::string("\x6b\xc0\x0a\x83\xc0", 5) + static_cast<char>(digit); }
std::string Return() { return "\xc3"; }

std::string ReturnWordAt(uint32_t address) { return LoadEax(address) + Return(); }

SmallPlugin MakeSmallPlugin() {
  SmallPlugin plugin;
  plugin.text = plugin.object.AddSection({.bytes = ReturnWordAt(0)});
  plugin.data = plugin.object.AddSection({.segment = "__DATA", .name = "__data", .alignmentPower = 2, .bytes = std::string(4, '\0')});
  SetField(plugin.object.SectionNumbered(plugin.data), 0, kDataWord);
  SectionPlan& text = plugin.object.SectionNumbered(plugin.text);
  // Offset 1 skips the opcode byte a1, so this replaces the zero address ReturnWordAt(0) left
  // there; the relocation below names the same offset.
  SetField(text, 1, plugin.object.Address(plugin.data));
  text.relocations.push_back(PlainRelocation(1, host::macho::kRelocationVanilla, false, plugin.data));
  plugin.mainSymbol = plugin.object.Define("_REALPluginMain", plugin.text, 0);
  return plugin;
}

void SetField(SectionPlan& section, uint32_t offset, uint32_t value) {
  if (section.bytes.size() < offset + 4) section.bytes.resize(offset + 4);
  std::memcpy(section.bytes.data() + offset, &value, 4);
}

}  // namespace kzr::macho_test
