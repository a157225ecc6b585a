// The definition tables as the host reads them from a plug-in: the word positions of class and
// module definitions and the entry sizes of both layouts, the wide one of structure version 10
// and later and the narrow one of version 9. Every word is 32 bits in the i386 host process.
#ifndef KZR_HOST_ABI_DEFINITION_LAYOUT_H
#define KZR_HOST_ABI_DEFINITION_LAYOUT_H

#include <cstddef>
#include <cstdint>

namespace kzr::host {

// Word positions in a class definition; the same in both layouts (the narrow one ends at 24).
enum ClassWord : size_t {
  kClassVersion = 0,
  kClassName = 1,
  kClassSuperName = 2,
  kClassDataSize = 3,
  kClassDataOffset = 4,
  kClassConstructor = 5,
  kClassDestructor = 6,
  kClassProperties = 7,
  kClassPropertyCount = 8,
  kClassMethods = 9,
  kClassMethodCount = 10,
  kClassEvents = 11,
  kClassEventCount = 12,
  kClassEventInstances = 13,
  kClassEventInstanceCount = 14,
  kClassInterfaces = 15,
  kClassBindings = 16,
  kClassBindingCount = 17,
  kClassConstants = 18,
  kClassConstantCount = 19,
  kClassFlags = 20,
  kClassSharedProperties = 21,
  kClassSharedPropertyCount = 22,
  kClassSharedMethods = 23,
  kClassSharedMethodCount = 24,
};

// Word positions in a module definition; the same in both layouts (the narrow one ends at 11).
enum ModuleWord : size_t {
  kModuleVersion = 0,
  kModuleName = 1,
  kModuleMethods = 2,
  kModuleMethodCount = 3,
  kModuleConstants = 4,
  kModuleConstantCount = 5,
  kModuleProperties = 6,
  kModulePropertyCount = 7,
  kModuleStructures = 8,
  kModuleStructureCount = 9,
  kModuleEnumerations = 10,
  kModuleEnumerationCount = 11,
};

// One method entry. The narrow layout keeps the first four words.
struct MethodEntryWords {
  uint32_t function;
  uint32_t secondFunction;
  uint32_t declaration;  // address of a C string
  uint32_t flags;
  uint32_t reserved[2];
};

// One property entry. The narrow layout keeps the first ten words.
struct PropertyEntryWords {
  uint32_t group;
  uint32_t name;
  uint32_t type;
  uint32_t flags;
  uint32_t getter;  // kStandardAccessorWord: the host reads the instance word at `parameter`
  uint32_t setter;  // kStandardAccessorWord: the host writes it
  uint32_t parameter;
  uint32_t reserved[5];
};

constexpr uint32_t kStandardAccessorWord = 0xFFFFFFFFu;

// Sizes of one layout, in words for definitions and in bytes for entries.
struct DefinitionLayout {
  const char* name;
  size_t classWords;
  size_t moduleWords;
  size_t methodSize;
  size_t propertySize;
  size_t eventSize;
  size_t constantSize;
  size_t structureSize;
  size_t enumerationSize;
};

constexpr DefinitionLayout kWideLayout{"wide", 29, 24, 24, 48, 16, 20, 24, 28};
constexpr DefinitionLayout kNarrowLayout{"version 9", 25, 12, 16, 40, 8, 12, 16, 20};

// Hosts from this version on read the wide layout.
constexpr double kWideLayoutHostVersion = 2012.0;

static_assert(sizeof(void*) == 4, "the host process is 32-bit");
static_assert(sizeof(MethodEntryWords) == kWideLayout.methodSize, "wide method entry");
static_assert(offsetof(MethodEntryWords, reserved) == kNarrowLayout.methodSize, "narrow method entry");
static_assert(offsetof(MethodEntryWords, declaration) == 8, "declaration in word 2");
static_assert(offsetof(MethodEntryWords, flags) == 12, "method flags in word 3");
static_assert(sizeof(PropertyEntryWords) == kWideLayout.propertySize, "wide property entry");
static_assert(offsetof(PropertyEntryWords, reserved) + 3 * 4 == kNarrowLayout.propertySize,
              "narrow property entry");
static_assert(offsetof(PropertyEntryWords, getter) == 16, "getter in word 4");
static_assert(offsetof(PropertyEntryWords, parameter) == 24, "parameter in word 6");
static_assert(kClassSharedMethodCount + 1 == kNarrowLayout.classWords, "narrow class definition");
static_assert(kModuleEnumerationCount + 1 == kNarrowLayout.moduleWords, "narrow module definition");
static_assert(kClassDataOffset * 4 == 16 && kClassFlags * 4 == 80, "class words the host writes or reads");

}  // namespace kzr::host

#endif
