// The host's services as plug-in code calls them: one function per host entry point, each looked up
// through its slot (once or retried) and skipped when the host lacks the entry, giving 0 or nil then.
#ifndef KZR_PLUGIN_FRAME_HOST_CALLS_H
#define KZR_PLUGIN_FRAME_HOST_CALLS_H

#include <cstdint>

#include "frame/host_abi.h"

// Objects. Returns a new instance the caller owns, nil when the class or the entry is missing.
REALobject REALnewInstance(const char* className);
// True when the object holds one lock more; false for nil and on a host without the entry, where
// the caller holds no reference of its own and so must neither keep nor give one.
bool REALLockObject(REALobject object);
void REALUnlockObject(REALobject object);  // nil: nothing
void* REALLoadObjectMethod(REALobject object, const char* declaration);
void* REALLoadGlobalMethod(const char* module, const char* declaration);

// Exceptions and properties.
void REALRaiseException(REALobject exception);
bool HasSetPropValueString();
void REALSetPropValueString(REALobject object, const char* property, REALstring value);
bool HasSetPropValueInteger();
void REALSetPropValueInteger(REALobject object, const char* property, int32_t value);

// Arrays of object references. Returns an array the caller owns, or nil.
REALarray REALCreateObjectArray(int32_t upperBound);
int32_t REALGetArrayUBound(REALarray array);  // 0 without the entry
ArrayInsertProc REALGetArrayInsertProc(REALarray array);
ArrayGetProc REALGetArrayGetProc(REALarray array);
ArraySetProc REALGetArraySetProc(REALarray array);

// Variants, each owned by the caller; nil without the entry.
REALobject REALStringToVariant(REALstring value);
REALobject REALIntegerToVariant(int32_t value);
REALobject REALInt64ToVariant(int64_t value);
REALobject REALDoubleToVariant(double value);
REALobject REALBooleanToVariant(bool value);

// MemoryBlocks: a new block the caller owns, and the address of its bytes.
REALobject REALNewMemoryBlock(int32_t size);
bool HasMemoryBlockGetPtr();
void* REALMemoryBlockGetPtr(REALobject block);

// Strings. Each built string is owned by the caller; NULL without the entry or on failure.
// True when the string holds one lock more; false for NULL and on a host without the entry, where
// the caller holds no reference of its own and so must neither keep nor give one.
bool REALLockString(REALstring string);
void REALUnlockString(REALstring string);  // NULL: nothing
bool HasBuildString();
REALstring originalREALBuildString(const void* data, int32_t length);
REALstring REALBuildStringWithEncoding(const void* data, int32_t length, uint32_t encoding);
bool HasSetStringEncoding();
void REALSetStringEncoding(REALstring string, uint32_t encoding);
REALstring REALConvertString(REALstring string, uint32_t encoding);
bool HasGetStringEncoding();
uint32_t REALGetStringEncoding(REALstring string);
bool HasGetStringData();
bool REALGetStringData(REALstring string, uint32_t encoding, REALstringData* out);
void REALDisposeStringData(REALstringData* data);

// Folder items.
REALobject REALFolderItemFromFSSpec(const void* fileSpecification);
REALobject REALFolderItemFromParentFSRef(const void* parent, const void* name);

#endif
