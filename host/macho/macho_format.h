// The parts of the 32-bit Mach-O object format that the plug-in's Darwin objects use, declared
// from the format itself: the header, the load commands of a relocatable object (its one segment
// with its sections, the symbol table and the dynamic symbol table's indirect table), the symbol
// entries and the i386 relocation entries, plain and scattered. All little-endian, as on i386.
#ifndef KZR_HOST_MACHO_MACHO_FORMAT_H
#define KZR_HOST_MACHO_MACHO_FORMAT_H

#include <cstdint>

namespace kzr::host::macho {

constexpr uint32_t kMagic32 = 0xfeedface;     // a 32-bit image in this byte order
constexpr uint32_t kMagic64 = 0xfeedfacf;     // a 64-bit one
constexpr uint32_t kFatMagic = 0xcafebabe;    // several architectures, big-endian header
constexpr uint32_t kCpuTypeI386 = 7;
constexpr uint32_t kFileTypeObject = 1;       // MH_OBJECT: a relocatable object
constexpr uint32_t kFileTypeDylib = 6;        // MH_DYLIB: a linked library

struct Header {
  uint32_t magic;
  uint32_t cpuType;
  uint32_t cpuSubtype;
  uint32_t fileType;
  uint32_t commandCount;
  uint32_t commandBytes;
  uint32_t flags;
};
static_assert(sizeof(Header) == 28);

struct LoadCommand {
  uint32_t command;
  uint32_t size;
};

constexpr uint32_t kCommandSegment = 0x1;          // LC_SEGMENT
constexpr uint32_t kCommandSymbolTable = 0x2;      // LC_SYMTAB
constexpr uint32_t kCommandDynamicSymbols = 0xb;   // LC_DYSYMTAB
constexpr uint32_t kCommandVersionMinMacOS = 0x24; // LC_VERSION_MIN_MACOSX
constexpr uint32_t kCommandDataInCode = 0x29;      // LC_DATA_IN_CODE
constexpr uint32_t kCommandLinkerOption = 0x2d;    // LC_LINKER_OPTION
constexpr uint32_t kCommandBuildVersion = 0x32;    // LC_BUILD_VERSION

struct SegmentCommand {
  uint32_t command;
  uint32_t size;
  char name[16];
  uint32_t address;
  uint32_t memorySize;
  uint32_t fileOffset;
  uint32_t fileSize;
  uint32_t maxProtection;
  uint32_t initialProtection;
  uint32_t sectionCount;
  uint32_t flags;
};
static_assert(sizeof(SegmentCommand) == 56);

struct Section {
  char name[16];
  char segmentName[16];
  uint32_t address;
  uint32_t size;
  uint32_t fileOffset;
  uint32_t alignmentPower;
  uint32_t relocationOffset;
  uint32_t relocationCount;
  uint32_t flags;
  uint32_t reserved1;  // pointer sections: the first entry of the indirect symbol table
  uint32_t reserved2;
};
static_assert(sizeof(Section) == 68);

// The low byte of Section::flags.
constexpr uint32_t kSectionTypeMask = 0xff;
constexpr uint32_t kRegular = 0x0;
constexpr uint32_t kZeroFill = 0x1;
constexpr uint32_t kCStringLiterals = 0x2;
constexpr uint32_t k4ByteLiterals = 0x3;
constexpr uint32_t k8ByteLiterals = 0x4;
constexpr uint32_t kLiteralPointers = 0x5;
constexpr uint32_t kNonLazySymbolPointers = 0x6;
constexpr uint32_t kLazySymbolPointers = 0x7;
constexpr uint32_t kSymbolStubs = 0x8;
constexpr uint32_t kModInitFunctionPointers = 0x9;
constexpr uint32_t kModTermFunctionPointers = 0xa;
constexpr uint32_t kCoalesced = 0xb;
constexpr uint32_t kGigabyteZeroFill = 0xc;
constexpr uint32_t k16ByteLiterals = 0xe;
constexpr uint32_t kThreadLocalRegular = 0x11;
constexpr uint32_t kThreadLocalZeroFill = 0x12;
constexpr uint32_t kThreadLocalVariables = 0x13;
// An attribute: what the linker reads and never maps (compact unwind entries, debug sections).
constexpr uint32_t kAttributeDebug = 0x02000000;

struct SymbolTableCommand {
  uint32_t command;
  uint32_t size;
  uint32_t symbolOffset;
  uint32_t symbolCount;
  uint32_t stringOffset;
  uint32_t stringBytes;
};

struct DynamicSymbolTableCommand {
  uint32_t command;
  uint32_t size;
  uint32_t firstLocal, localCount;
  uint32_t firstExternalDefinition, externalDefinitionCount;
  uint32_t firstUndefined, undefinedCount;
  uint32_t tocOffset, tocCount;
  uint32_t moduleTableOffset, moduleCount;
  uint32_t externalReferenceOffset, externalReferenceCount;
  uint32_t indirectSymbolOffset, indirectSymbolCount;
  uint32_t externalRelocationOffset, externalRelocationCount;
  uint32_t localRelocationOffset, localRelocationCount;
};
static_assert(sizeof(DynamicSymbolTableCommand) == 80);

// An indirect symbol table entry that names no symbol.
constexpr uint32_t kIndirectSymbolLocal = 0x80000000;  // the slot holds the address already
constexpr uint32_t kIndirectSymbolAbsolute = 0x40000000;

struct SymbolEntry {
  uint32_t nameOffset;  // into the string table
  uint8_t type;
  uint8_t section;      // 1-based, for kSymbolInSection
  uint16_t description;
  uint32_t value;       // the address in the object, for a defined symbol
};
static_assert(sizeof(SymbolEntry) == 12);

// SymbolEntry::type.
constexpr uint8_t kSymbolDebugMask = 0xe0;  // any of these bits: a debugger's entry
constexpr uint8_t kSymbolPrivateExternal = 0x10;
constexpr uint8_t kSymbolKindMask = 0x0e;
constexpr uint8_t kSymbolExternal = 0x01;
constexpr uint8_t kSymbolUndefined = 0x0;
constexpr uint8_t kSymbolAbsolute = 0x2;
constexpr uint8_t kSymbolIndirect = 0xa;
constexpr uint8_t kSymbolPreboundUndefined = 0xc;
constexpr uint8_t kSymbolInSection = 0xe;
// SymbolEntry::description.
constexpr uint16_t kWeakReference = 0x40;   // an import that may be missing: it binds to 0 then
constexpr uint16_t kWeakDefinition = 0x80;  // a definition that another of the same name may replace

// A plain relocation entry: the address (offset in its section), then a word of bit fields.
struct RelocationEntry {
  int32_t address;
  uint32_t fields;  // symbol or section number: 24 bits, pc-relative: 1, length: 2, extern: 1, type: 4
};
static_assert(sizeof(RelocationEntry) == 8);

// Set in the first word of a scattered entry, whose words are: address 24 bits, type 4, length 2,
// pc-relative 1, scattered 1; then the address in the object of what it refers to.
constexpr uint32_t kScatteredRelocation = 0x80000000;

// The i386 relocation kinds (the type field).
constexpr uint32_t kRelocationVanilla = 0;
constexpr uint32_t kRelocationPair = 1;
constexpr uint32_t kRelocationSectionDifference = 2;
constexpr uint32_t kRelocationPrebound = 3;
constexpr uint32_t kRelocationLocalSectionDifference = 4;
constexpr uint32_t kRelocationThreadLocal = 5;

// A plain entry's symbol number when it refers to no section (an absolute value).
constexpr uint32_t kRelocationAbsolute = 0;

}  // namespace kzr::host::macho

#endif
