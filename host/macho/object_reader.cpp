// Reading an object's header and load commands: the one segment's sections, LC_SYMTAB and
// LC_DYSYMTAB's indirect table, each table checked whole against the file before it is read.
// Commands that only a linker's version checks or autolinking read are passed over; any other
// fails by its number.
#include "macho/object_reader.h"

#include <cstring>

#include "macho/load_error.h"

namespace kzr::host::macho {
namespace {

// The `size` bytes at `offset`, checked to lie within `bytes` (the file, or one load command).
std::string_view Range(std::string_view bytes, size_t offset, size_t size, const std::string& object, const std::string& what) {
  if (offset > bytes.size() || bytes.size() - offset < size) FailLoad(object, what + " runs past the end");
  return bytes.substr(offset, size);
}

// The table of `count` entries of `entryBytes` at `offset`, checked whole before any entry is read.
std::string_view Table(std::string_view bytes, size_t offset, uint32_t count, size_t entryBytes, const std::string& object,
                       const std::string& what) {
  if (count == 0) return {};  // wherever its offset points, as an assembler leaves it for no entries
  if (count > bytes.size() / entryBytes) FailLoad(object, what + " runs past the end");
  return Range(bytes, offset, count * entryBytes, object, what);
}

// A copy of the T at `offset`, checked to lie within `bytes`.
template <typename T>
T Read(std::string_view bytes, size_t offset, const std::string& object, const std::string& what) {
  T value;
  std::memcpy(&value, Range(bytes, offset, sizeof(T), object, what).data(), sizeof(T));
  return value;
}

// The entries of a table that Table checked.
template <typename T>
T Entry(std::string_view table, size_t index) {
  T value;
  std::memcpy(&value, table.data() + index * sizeof(T), sizeof(T));
  return value;
}

std::string FixedName(const char (&field)[16]) { return std::string(field, strnlen(field, sizeof field)); }

const char* FileTypeName(uint32_t fileType) {
  return fileType == kFileTypeDylib ? "a linked dylib (MH_DYLIB)" : "not a relocatable object (MH_OBJECT)";
}

void CheckHeader(const Header& header, const std::string& object) {
  if (header.magic == kFatMagic || __builtin_bswap32(header.magic) == kFatMagic) {
    FailLoad(object, "a universal file of several architectures: give the i386 objects");
  }
  if (header.magic == kMagic64) FailLoad(object, "a 64-bit Mach-O file: the plug-in runs in a 32-bit process");
  if (header.magic != kMagic32) FailLoad(object, "not a 32-bit Mach-O object");
  if (header.cpuType != kCpuTypeI386) FailLoad(object, "not for i386 (CPU type " + std::to_string(header.cpuType) + ")");
  if (header.fileType != kFileTypeObject) {
    FailLoad(object, std::string(FileTypeName(header.fileType)) + ": the loader lays out the archive's objects");
  }
}

// `command`: the load command's own bytes, which its section headers lie within.
void ReadSections(MachObject& parsed, std::string_view bytes, std::string_view command) {
  const auto segment = Read<SegmentCommand>(command, 0, parsed.name, "LC_SEGMENT");
  const std::string_view headers =
      Table(command, sizeof(SegmentCommand), segment.sectionCount, sizeof(Section), parsed.name, "LC_SEGMENT's section table");
  for (uint32_t i = 0; i < segment.sectionCount; ++i) {
    ObjectSection section;
    section.header = Entry<Section>(headers, i);
    section.segment = FixedName(section.header.segmentName);
    section.name = FixedName(section.header.name);
    const std::string name = section.FullName();
    const uint32_t type = section.Type();
    if (type != kZeroFill && type != kGigabyteZeroFill && type != kThreadLocalZeroFill) {
      section.contents = Range(bytes, section.header.fileOffset, section.header.size, parsed.name, "section " + name);
    }
    const std::string_view relocations = Table(bytes, section.header.relocationOffset, section.header.relocationCount,
                                               sizeof(RelocationEntry), parsed.name, "the relocation table of " + name);
    for (uint32_t r = 0; r < section.header.relocationCount; ++r) section.relocations.push_back(Entry<RelocationEntry>(relocations, r));
    parsed.sections.push_back(std::move(section));
  }
}

void ReadSymbols(MachObject& parsed, std::string_view bytes, std::string_view command) {
  const auto table = Read<SymbolTableCommand>(command, 0, parsed.name, "LC_SYMTAB");
  const std::string_view symbols = Table(bytes, table.symbolOffset, table.symbolCount, sizeof(SymbolEntry), parsed.name, "the symbol table");
  const std::string_view strings = Range(bytes, table.stringOffset, table.stringBytes, parsed.name, "the string table");
  for (uint32_t i = 0; i < table.symbolCount; ++i) {
    ObjectSymbol symbol;
    symbol.entry = Entry<SymbolEntry>(symbols, i);
    if (symbol.entry.nameOffset >= strings.size()) FailLoad(parsed.name, "a symbol's name lies past the string table");
    const std::string_view rest = strings.substr(symbol.entry.nameOffset);
    symbol.name = std::string(rest.substr(0, rest.find('\0')));
    parsed.symbols.push_back(std::move(symbol));
  }
}

void ReadIndirectSymbols(MachObject& parsed, std::string_view bytes, std::string_view command) {
  const auto table = Read<DynamicSymbolTableCommand>(command, 0, parsed.name, "LC_DYSYMTAB");
  const std::string_view entries =
      Table(bytes, table.indirectSymbolOffset, table.indirectSymbolCount, 4, parsed.name, "the indirect symbol table");
  for (uint32_t i = 0; i < table.indirectSymbolCount; ++i) parsed.indirectSymbols.push_back(Entry<uint32_t>(entries, i));
}

}  // namespace

std::string MachObject::SectionName(size_t index) const {
  return index < sections.size() ? sections[index].FullName() : "section " + std::to_string(index + 1);
}

const ObjectSection& MachObject::SectionHolding(uint32_t objectAddress, const char* what) const {
  for (const ObjectSection& section : sections) {
    if (section.Holds(objectAddress)) return section;
  }
  FailLoad(name, std::string(what) + " at " + Hex(objectAddress) + " lies in no section");
}

uintptr_t MachObject::ImageAddress(uint32_t objectAddress, const char* what) const {
  const ObjectSection& section = SectionHolding(objectAddress, what);
  if (section.loadedAddress == 0) {
    FailLoad(name, std::string(what) + " at " + Hex(objectAddress) + " lies in " + section.FullName() +
                       ", which is not mapped");
  }
  return section.Loaded(objectAddress);
}

const ReplacedDefinition* MachObject::ReplacedHolding(uint32_t objectAddress) const {
  for (const ReplacedDefinition& definition : replaced) {
    if (objectAddress >= definition.objectAddress && objectAddress - definition.objectAddress < definition.size) return &definition;
  }
  return nullptr;
}

uintptr_t MachObject::ReferencedAddress(uint32_t objectAddress, const char* what) const {
  if (const ReplacedDefinition* definition = ReplacedHolding(objectAddress)) {
    return definition->kept + (objectAddress - definition->objectAddress);
  }
  return ImageAddress(objectAddress, what);
}

MachObject ReadMachObject(const ObjectBytes& object) {
  MachObject parsed;
  parsed.name = object.name;
  const auto header = Read<Header>(object.bytes, 0, object.name, "the Mach-O header");
  CheckHeader(header, object.name);
  // Each command lies within the header's count of command bytes, which lie within the file.
  const std::string_view commands = Range(object.bytes, sizeof(Header), header.commandBytes, object.name, "the load command table");
  size_t at = 0;
  for (uint32_t i = 0; i < header.commandCount; ++i) {
    const auto command = Read<LoadCommand>(commands, at, object.name, "a load command");
    if (command.size < sizeof(LoadCommand)) FailLoad(object.name, "a load command of no size");
    const std::string_view bytes = Range(commands, at, command.size, object.name, "a load command");
    switch (command.command) {
      case kCommandSegment: ReadSections(parsed, object.bytes, bytes); break;
      case kCommandSymbolTable: ReadSymbols(parsed, object.bytes, bytes); break;
      case kCommandDynamicSymbols: ReadIndirectSymbols(parsed, object.bytes, bytes); break;
      case kCommandVersionMinMacOS:
      case kCommandBuildVersion:
      case kCommandDataInCode:
      case kCommandLinkerOption: break;
      default: FailLoad(object.name, "load command " + std::to_string(command.command) + " is not one an object holds");
    }
    at += command.size;
  }
  return parsed;
}

}  // namespace kzr::host::macho
