// The plug-in's declaration of the host ABI (plugin/frame/host_abi.h) and the host's own
// (host/abi) are written independently; here the compiler checks that they agree on every size
// and offset either side reads.
#include <cstddef>

#include "../plugin/frame/host_abi.h"
#include "abi/definition_layout.h"
#include "abi/object_layout.h"
#include "arrays/object_array.h"
#include "strings/host_string_record.h"

namespace kzr::host {
namespace {

// Turns the host's word index into a byte offset, four bytes to a word: word 3 must be byte 12.
// The message is built from the argument names, so a failed build tells which field moved.
#define KZR_SAME_WORD(type, field, word) \
  static_assert(offsetof(type, field) == (word) * 4, #type "." #field " is word " #word " on both sides")

// The plug-in's struct is the wide form, and the host's constants index the words of the same
// table. Moving a field on one side alone stops the build here.
KZR_SAME_WORD(REALclassDefinition, version, kClassVersion);
KZR_SAME_WORD(REALclassDefinition, name, kClassName);
KZR_SAME_WORD(REALclassDefinition, superName, kClassSuperName);
KZR_SAME_WORD(REALclassDefinition, dataSize, kClassDataSize);
// This is a word the host writes into the definition after registration, so a mismatch would not
// just misread a value but overwrite a neighbouring field.
KZR_SAME_WORD(REALclassDefinition, dataOffset, kClassDataOffset);
KZR_SAME_WORD(REALclassDefinition, constructor, kClassConstructor);
KZR_SAME_WORD(REALclassDefinition, destructor, kClassDestructor);
KZR_SAME_WORD(REALclassDefinition, properties, kClassProperties);
KZR_SAME_WORD(REALclassDefinition, propertyCount, kClassPropertyCount);
KZR_SAME_WORD(REALclassDefinition, methods, kClassMethods);
KZR_SAME_WORD(REALclassDefinition, methodCount, kClassMethodCount);
KZR_SAME_WORD(REALclassDefinition, events, kClassEvents);
KZR_SAME_WORD(REALclassDefinition, eventCount, kClassEventCount);
KZR_SAME_WORD(REALclassDefinition, eventInstances, kClassEventInstances);
KZR_SAME_WORD(REALclassDefinition, eventInstanceCount, kClassEventInstanceCount);
KZR_SAME_WORD(REALclassDefinition, interfaces, kClassInterfaces);
KZR_SAME_WORD(REALclassDefinition, bindings, kClassBindings);
KZR_SAME_WORD(REALclassDefinition, bindingCount, kClassBindingCount);
KZR_SAME_WORD(REALclassDefinition, constants, kClassConstants);
KZR_SAME_WORD(REALclassDefinition, constantCount, kClassConstantCount);
KZR_SAME_WORD(REALclassDefinition, flags, kClassFlags);
KZR_SAME_WORD(REALclassDefinition, sharedProperties, kClassSharedProperties);
KZR_SAME_WORD(REALclassDefinition, sharedPropertyCount, kClassSharedPropertyCount);
KZR_SAME_WORD(REALclassDefinition, sharedMethods, kClassSharedMethods);
KZR_SAME_WORD(REALclassDefinition, sharedMethodCount, kClassSharedMethodCount);
// The offsets alone would not notice words added or lost behind the last named field; the size
// does. The wide class has 29 words, so the struct must be 116 bytes.
static_assert(sizeof(REALclassDefinition) == kWideLayout.classWords * 4, "wide class definition");
// The narrow class has no struct to take offsets from here, so just its length of 25 words is
// compared.
static_assert(kNarrowClassWords == kNarrowLayout.classWords, "narrow class definition");

// Twelve module fields are checked by name. What else the wide module's 24 words hold is covered
// by the size check below, which demands 96 bytes.
KZR_SAME_WORD(REALmoduleDefinition, version, kModuleVersion);
KZR_SAME_WORD(REALmoduleDefinition, name, kModuleName);
KZR_SAME_WORD(REALmoduleDefinition, methods, kModuleMethods);
KZR_SAME_WORD(REALmoduleDefinition, methodCount, kModuleMethodCount);
KZR_SAME_WORD(REALmoduleDefinition, constants, kModuleConstants);
KZR_SAME_WORD(REALmoduleDefinition, constantCount, kModuleConstantCount);
KZR_SAME_WORD(REALmoduleDefinition, properties, kModuleProperties);
KZR_SAME_WORD(REALmoduleDefinition, propertyCount, kModulePropertyCount);
KZR_SAME_WORD(REALmoduleDefinition, structures, kModuleStructures);
KZR_SAME_WORD(REALmoduleDefinition, structureCount, kModuleStructureCount);
KZR_SAME_WORD(REALmoduleDefinition, enumerations, kModuleEnumerations);
KZR_SAME_WORD(REALmoduleDefinition, enumerationCount, kModuleEnumerationCount);
static_assert(sizeof(REALmoduleDefinition) == kWideLayout.moduleWords * 4, "wide module definition");
static_assert(kNarrowModuleWords == kNarrowLayout.moduleWords, "narrow module definition");

// The host describes table entries with structs of its own rather than word indices, so offsets
// are compared directly and no factor of four is involved.
static_assert(offsetof(REALmethodDefinition, function) == offsetof(MethodEntryWords, function), "method function");
static_assert(offsetof(REALmethodDefinition, secondFunction) == offsetof(MethodEntryWords, secondFunction), "second");
static_assert(offsetof(REALmethodDefinition, declaration) == offsetof(MethodEntryWords, declaration), "declaration");
static_assert(offsetof(REALmethodDefinition, flags) == offsetof(MethodEntryWords, flags), "method flags");
// `methodSize` counts bytes, unlike `classWords` and `moduleWords`, so it is not multiplied. It is
// also the step from one entry to the next: with a wrong size the first method would read
// correctly and the second would not.
static_assert(sizeof(REALmethodDefinition) == kWideLayout.methodSize, "wide method entry");
// The narrow entry is 16 bytes, just room for the four words compared above; the wide one adds two
// more for 24.
static_assert(kNarrowMethodSize == kNarrowLayout.methodSize, "narrow method entry");

// These seven words lead both forms of the entry. The forms differ in what follows: 40 bytes in
// all when narrow, 48 when wide.
static_assert(offsetof(REALproperty, group) == offsetof(PropertyEntryWords, group), "property group");
static_assert(offsetof(REALproperty, name) == offsetof(PropertyEntryWords, name), "property name");
static_assert(offsetof(REALproperty, type) == offsetof(PropertyEntryWords, type), "property type");
static_assert(offsetof(REALproperty, flags) == offsetof(PropertyEntryWords, flags), "property flags");
static_assert(offsetof(REALproperty, getter) == offsetof(PropertyEntryWords, getter), "getter");
static_assert(offsetof(REALproperty, setter) == offsetof(PropertyEntryWords, setter), "setter");
static_assert(offsetof(REALproperty, parameter) == offsetof(PropertyEntryWords, parameter), "parameter");
static_assert(sizeof(REALproperty) == kWideLayout.propertySize, "wide property entry");
static_assert(kNarrowPropertySize == kNarrowLayout.propertySize, "narrow property entry");

// From here to the enumerations only entry sizes are compared, for both layouts at once; agreement
// on the fields inside these entries is not checked.
static_assert(kWideEventSize == kWideLayout.eventSize && kNarrowEventSize == kNarrowLayout.eventSize, "events");
static_assert(kWideConstantSize == kWideLayout.constantSize && kNarrowConstantSize == kNarrowLayout.constantSize,
              "constants");
static_assert(kWideStructureSize == kWideLayout.structureSize && kNarrowStructureSize == kNarrowLayout.structureSize,
              "structures");
static_assert(kWideEnumerationSize == kWideLayout.enumerationSize &&
                  kNarrowEnumerationSize == kNarrowLayout.enumerationSize,
              "enumerations");

// From here on the asserts concern live objects rather than definition tables: where arrays,
// wrappers and strings keep the words that both sides use.
static_assert(kHostStorageWordOffset == kArrayTableWordOffset, "array element table in word 7");
// Both sides use the same constant name. Within this namespace the plain name finds the host's
// constant, so without the leading `::` on the left the assert would compare that constant with
// itself and hold whatever the plug-in says.
static_assert(::kWrapperReferenceOffset == kzr::host::kWrapperReferenceOffset, "wrapper reference at byte 24");
static_assert(::kWrapperTagOffset == kzr::host::kWrapperTagOffset, "wrapper tag at byte 32");
// This compares the tag's value, where the line before compares its place; a wrapper is recognised
// only if both agree.
static_assert(kCFObjectWrapperTag == kSiblingWrapperTag, "wrapper tag");
static_assert(kObjectArrayElementType == kObjectElementType, "object arrays are element type 4 on both sides");

// The plug-in names its string offsets as constants and the host derives them from a struct. Only
// these three offsets are compared, not the record's whole size, so a field added to the end of
// `HostString` would pass.
static_assert(REALstringRecordView::kStorageOffset == offsetof(HostString, storage), "string storage at byte 4");
static_assert(REALstringRecordView::kLengthOffset == offsetof(HostString, length), "string length at byte 12");
static_assert(REALstringRecordView::kEncodingOffset == offsetof(HostString, encoding), "string encoding at byte 16");
// This record is compared in size as well as in offsets, so neither side can lengthen it alone.
static_assert(sizeof(REALstringData) == sizeof(StringDataRecord), "string-data record");
static_assert(offsetof(REALstringData, data) == offsetof(StringDataRecord, data), "string data address in word 0");
static_assert(offsetof(REALstringData, length) == offsetof(StringDataRecord, length), "string data length in word 1");

#undef KZR_SAME_WORD

}  // namespace
}  // namespace kzr::host
