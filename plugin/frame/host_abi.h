// The host runtime as the plug-in sees it: opaque object and string references, the definition
// tables handed to the host at registration (wide layout and the narrow layout of structure
// version 9), the host's string records, and the signatures of every host entry point.
// All functions are C functions with the i386 cdecl convention; every word is 32 bits.
#ifndef KZR_PLUGIN_FRAME_HOST_ABI_H
#define KZR_PLUGIN_FRAME_HOST_ABI_H

#include <cstddef>
#include <cstdint>

struct REALobjectStruct;
struct REALstringStruct;
typedef REALobjectStruct* REALobject;  // nil is nullptr
typedef REALstringStruct* REALstring;  // no string is nullptr
typedef REALobject REALarray;          // host arrays are host objects

typedef void* (*REALResolver)(const char* entryName);

// One method: 24 bytes wide, the first 16 bytes in the version-9 layout.
struct REALmethodDefinition {
  void* function;
  void* secondFunction;  // null in every entry of this plug-in
  const char* declaration;
  uint32_t flags;
  uint32_t reserved[2];
};

// One property: 48 bytes wide, the first 40 bytes in the version-9 layout. A getter and setter
// of -1 mean that the host reads and writes the 32-bit word at `parameter` in the instance data.
struct REALproperty {
  const char* group;
  const char* name;
  const char* type;
  uint32_t flags;
  void* getter;
  void* setter;
  uint32_t parameter;
  uint32_t reserved[5];
};

// 29 words. Words 11 to 24 hold tables of entry sizes 16, (copied), 20, 48 and 24 bytes that
// this plug-in leaves empty but narrows like the others for structure version 9.
struct REALclassDefinition {
  uint32_t version;
  const char* name;
  const char* superName;
  uint32_t dataSize;
  uint32_t dataOffset;  // filled by the host: instance data starts at object + dataOffset
  void (*constructor)(REALobject instance);
  void (*destructor)(REALobject instance);
  REALproperty* properties;
  uint32_t propertyCount;
  REALmethodDefinition* methods;
  uint32_t methodCount;
  void* events;  // 16-byte entries, 8 bytes narrow
  uint32_t eventCount;
  void* eventInstances;
  uint32_t eventInstanceCount;
  void* interfaces;
  void* bindings;
  uint32_t bindingCount;
  void* constants;  // 20-byte entries, 12 bytes narrow
  uint32_t constantCount;
  uint32_t flags;
  REALproperty* sharedProperties;
  uint32_t sharedPropertyCount;
  REALmethodDefinition* sharedMethods;
  uint32_t sharedMethodCount;
  uint32_t reserved[4];
};

// 24 words.
struct REALmoduleDefinition {
  uint32_t version;
  const char* name;
  REALmethodDefinition* methods;
  uint32_t methodCount;
  void* constants;  // 20-byte entries, 12 bytes narrow
  uint32_t constantCount;
  REALproperty* properties;
  uint32_t propertyCount;
  void* structures;  // 24-byte entries, 16 bytes narrow
  uint32_t structureCount;
  void* enumerations;  // 28-byte entries, 20 bytes narrow
  uint32_t enumerationCount;
  uint32_t reserved[12];
};

// The fields of a host string's record that the plug-in reads directly.
struct REALstringRecordView {
  static constexpr size_t kStorageOffset = 4;   // storage block; the text starts at its 2nd byte
  static constexpr size_t kLengthOffset = 12;   // signed 32-bit byte length
  static constexpr size_t kEncodingOffset = 16; // unsigned 32-bit encoding
};

// Filled by "PluginGetStringData", handed back to "PluginDisposeStringData".
struct REALstringData {
  const void* data;
  int32_t length;
  uint32_t hostPrivate[3];
};

// Host arrays and MemoryBlocks of hosts below 2017.0 keep their storage address in word 7.
constexpr size_t kHostStorageWordOffset = 28;
// Sibling wrappers keep their CF reference at byte 24 and their tag at byte 32.
constexpr size_t kWrapperReferenceOffset = 24;
constexpr size_t kWrapperTagOffset = 32;
constexpr uint32_t kCFObjectWrapperTag = 0x52424346;

static_assert(sizeof(void*) == 4, "the host process is 32-bit");
static_assert(sizeof(REALmethodDefinition) == 24, "method entry");
static_assert(offsetof(REALmethodDefinition, declaration) == 8 && offsetof(REALmethodDefinition, flags) == 12,
              "method entry: declaration and flags in the version-9 bytes");
static_assert(sizeof(REALproperty) == 48, "property entry");
static_assert(offsetof(REALproperty, getter) == 16 && offsetof(REALproperty, setter) == 20 &&
                  offsetof(REALproperty, parameter) == 24,
              "property entry: accessors and the instance data offset in the version-9 bytes");
static_assert(sizeof(REALclassDefinition) == 29 * 4, "class definition");
static_assert(offsetof(REALclassDefinition, dataOffset) == 4 * 4, "instance data offset word");
static_assert(offsetof(REALclassDefinition, flags) == 20 * 4, "class flags word");
static_assert(offsetof(REALclassDefinition, sharedMethodCount) == 24 * 4, "last version-9 word");
static_assert(sizeof(REALmoduleDefinition) == 24 * 4, "module definition");
static_assert(offsetof(REALmoduleDefinition, enumerationCount) == 11 * 4, "last version-9 module word");
static_assert(sizeof(REALstringData) == 20 && offsetof(REALstringData, length) == 4, "string-data record");

// Version-9 entry sizes, in bytes.
constexpr size_t kNarrowMethodSize = 16;
constexpr size_t kNarrowPropertySize = 40;
constexpr size_t kWideEventSize = 16, kNarrowEventSize = 8;
constexpr size_t kWideConstantSize = 20, kNarrowConstantSize = 12;
constexpr size_t kWideStructureSize = 24, kNarrowStructureSize = 16;
constexpr size_t kWideEnumerationSize = 28, kNarrowEnumerationSize = 20;
constexpr size_t kNarrowClassWords = 25;
constexpr size_t kNarrowModuleWords = 12;

// Host entry points, by the name given to the resolver.
extern "C" {
typedef double (*REALGetRBVersionProc)();
typedef void (*RegisterPluginVersionProc)(int32_t structureVersion);
typedef void (*PluginRegisterClassProc)(REALclassDefinition* definition);
typedef void (*PluginRegisterModuleProc)(REALmoduleDefinition* definition);
typedef REALobject (*PluginNewInstanceProc)(const char* className);
typedef void (*REALLockObjectProc)(REALobject object);
typedef void (*REALUnlockObjectProc)(REALobject object);
typedef void (*REALLockStringProc)(REALstring string);
typedef void (*REALUnlockStringProc)(REALstring string);
typedef void (*RuntimeRaiseExceptionProc)(REALobject exception);
typedef uint32_t (*REALSetPropValueStringProc)(REALobject object, const char* property, REALstring value);
typedef uint32_t (*REALSetPropValueIntegerProc)(REALobject object, const char* property, int32_t value);
typedef REALarray (*RuntimeArrayCreateSingleDimBoundedArrayProc)(int32_t elementType, int32_t upperBound);
typedef int32_t (*RuntimeUBoundProc)(REALarray array);
typedef void (*ArrayInsertProc)(REALarray array, int32_t index, REALobject value);
typedef REALobject (*ArrayGetProc)(REALarray array, int32_t index);  // the element, owned by the caller
typedef void (*ArraySetProc)(REALarray array, REALobject value, int32_t index);
typedef ArrayInsertProc (*GetArrayInsertProc)(REALarray array);
typedef ArrayGetProc (*GetArrayGetProc)(REALarray array);
typedef ArraySetProc (*GetArraySetProc)(REALarray array);
typedef REALobject (*StringToVariantProc)(REALstring string);
typedef REALobject (*IntegerToVariantProc)(int32_t value);
typedef REALobject (*Int64ToVariantProc)(int64_t value);
typedef REALobject (*DoubleToVariantProc)(double value);
typedef REALobject (*BooleanToVariantProc)(uint32_t value);
typedef REALobject (*NewMemoryBlockProc)(int32_t size);
typedef void* (*MemoryBlockGetPtrProc)(REALobject block);
typedef void* (*REALLoadObjectMethodProc)(REALobject object, const char* declaration);
typedef void* (*REALLoadGlobalMethodProc)(const char* module, const char* declaration);
typedef REALstring (*REALBuildStringProc)(const void* data, int32_t length);
typedef REALstring (*REALBuildStringWithEncodingProc)(const void* data, int32_t length, uint32_t encoding);
typedef void (*REALSetStringEncodingProc)(REALstring string, uint32_t encoding);
typedef REALstring (*REALConvertStringProc)(REALstring string, uint32_t encoding);
typedef uint32_t (*REALGetStringEncodingProc)(REALstring string);
typedef uint8_t (*PluginGetStringDataProc)(REALstring string, uint32_t encoding, REALstringData* out);
typedef void (*PluginDisposeStringDataProc)(REALstringData* data);
typedef REALobject (*FolderItemFromFSSpecProc)(const void* fileSpecification);
typedef REALobject (*REALFolderItemFromParentFSRefProc)(const void* parentRef, const void* name);
// The global method "GetTrueFolderItem(path As String, pathMode As Integer) As FolderItem".
typedef REALobject (*GetTrueFolderItemProc)(REALstring path, int32_t pathMode);
}

// Element type code of host arrays of object references.
constexpr int32_t kObjectArrayElementType = 4;

#endif
