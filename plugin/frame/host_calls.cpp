// One slot per host entry point, with its lookup rule, and the calls that go through them.
#include "frame/host_calls.h"

#include "frame/host_entry_slot.h"

// Turns host entry names into typed calls that tolerate a host without the entry. ResolveHostEntry
// asks the resolver for an address and answers null while no resolver is set. Each slot ties an
// entry to its signature, and the wrappers fetch the pointer with get(), mostly through CallOr
// when a result is wanted and CallIfPresent when it is not. An absent entry therefore looks like a
// null or zero result, or like a call that did nothing; the Has functions let a caller tell the
// difference beforehand.
void* ResolveHostEntry(const char* name) { return gResolver != nullptr ? gResolver(name) : nullptr; }

namespace {

OnceEntry<PluginNewInstanceProc> newInstance("PluginNewInstance");
OnceEntry<REALLockObjectProc> lockObject("REALLockObject");
OnceEntry<REALUnlockObjectProc> unlockObject("REALUnlockObject");
OnceEntry<REALLockStringProc> lockString("REALLockString");
OnceEntry<REALUnlockStringProc> unlockString("REALUnlockString");
OnceEntry<RuntimeRaiseExceptionProc> raiseException("RuntimeRaiseException");
RetriedEntry<REALSetPropValueStringProc> setPropString("REALSetPropValueString");
// Both names share one signature, so whichever entry the slot yields is called with the same
// arguments.
RetriedEntry<REALSetPropValueIntegerProc> setPropInteger("REALSetPropValueInteger", "REALSetPropValueInt");
OnceEntry<RuntimeArrayCreateSingleDimBoundedArrayProc> createArray("RuntimeArrayCreateSingleDimBoundedArray");
OnceEntry<RuntimeUBoundProc> arrayUBound("RuntimeUBound");
// The entries of this slot and the next two do not touch elements themselves: each returns the
// function that does so for a given array.
RetriedEntry<GetArrayInsertProc> arrayInsertProc("PluginObjectArrayInsertProc",
                                                 "RuntimeArrayDirectGetInsertProc");
RetriedEntry<GetArrayGetProc> arrayGetProc("PluginObjectArrayGetProc", "RuntimeArrayDirectGetGetProc");
RetriedEntry<GetArraySetProc> arraySetProc("PluginObjectArraySetProc", "RuntimeArrayDirectGetSetProc");
OnceEntry<StringToVariantProc> stringToVariant("StringToVariant");
RetriedEntry<IntegerToVariantProc> integerToVariant("IntegerToVariant", "Int32ToVariant");
RetriedEntry<Int64ToVariantProc> int64ToVariant("Int64ToVariant");
RetriedEntry<DoubleToVariantProc> doubleToVariant("DoubleToVariant");
RetriedEntry<BooleanToVariantProc> booleanToVariant("BooleanToVariant");
RetriedEntry<NewMemoryBlockProc> newMemoryBlock("newMemoryBlock");
OnceEntry<MemoryBlockGetPtrProc> memoryBlockGetPtr("memoryBlockGetPtr");
OnceEntry<REALLoadObjectMethodProc> loadObjectMethod("REALLoadObjectMethod");
OnceEntry<REALLoadGlobalMethodProc> loadGlobalMethod("REALLoadGlobalMethod");
OnceEntry<REALBuildStringProc> buildString("REALBuildString");
OnceEntry<REALBuildStringWithEncodingProc> buildStringWithEncoding("REALBuildStringWithEncoding");
OnceEntry<REALSetStringEncodingProc> setStringEncoding("REALSetStringEncoding");
OnceEntry<REALConvertStringProc> convertString("REALConvertString");
OnceEntry<REALGetStringEncodingProc> getStringEncoding("REALGetStringEncoding");
OnceEntry<PluginGetStringDataProc> getStringData("PluginGetStringData");
OnceEntry<PluginDisposeStringDataProc> disposeStringData("PluginDisposeStringData");
OnceEntry<FolderItemFromFSSpecProc> folderItemFromFSSpec("FolderItemFromFSSpec");
OnceEntry<REALFolderItemFromParentFSRefProc> folderItemFromParentFSRef("REALFolderItemFromParentFSRef");

// Calls the slot's entry with `args`, or gives the neutral result (nil, NULL, 0) when the host
// lacks it.
template <typename Slot, typename... Args>
auto CallOr(Slot& slot, Args... args) -> decltype(slot.get()(args...)) {
  // The pointer is fetched once, so the one tested is the one called.
  auto proc = slot.get();
  // The call inside decltype is never evaluated; it only names the result type, whose empty braces
  // give nullptr for a pointer and 0 for a number.
  return proc != nullptr ? proc(args...) : decltype(proc(args...)){};
}

// Calls the slot's entry with `args` when the host has it; true when it did.
template <typename Slot, typename... Args>
bool CallIfPresent(Slot& slot, Args... args) {
  auto proc = slot.get();
  if (proc == nullptr) return false;
  proc(args...);
  return true;
}

}  // namespace

REALobject REALnewInstance(const char* className) { return CallOr(newInstance, className); }

// True only when the lock entry was really called, so a caller can tell whether it has a lock to
// give back. The null test comes first and keeps nil from reaching the host.
bool REALLockObject(REALobject object) { return object != nullptr && CallIfPresent(lockObject, object); }

void REALUnlockObject(REALobject object) {
  if (object != nullptr) CallIfPresent(unlockObject, object);
}

// Null can mean either that the host lacks the lookup entry or that the lookup itself gave null.
void* REALLoadObjectMethod(REALobject object, const char* declaration) {
  return CallOr(loadObjectMethod, object, declaration);
}

void* REALLoadGlobalMethod(const char* module, const char* declaration) {
  return CallOr(loadGlobalMethod, module, declaration);
}

// Returns normally without raising anything when the host lacks the entry.
void REALRaiseException(REALobject exception) { CallIfPresent(raiseException, exception); }

bool HasSetPropValueString() { return setPropString.get() != nullptr; }

void REALSetPropValueString(REALobject object, const char* property, REALstring value) {
  CallIfPresent(setPropString, object, property, value);
}

bool HasSetPropValueInteger() { return setPropInteger.get() != nullptr; }

void REALSetPropValueInteger(REALobject object, const char* property, int32_t value) {
  CallIfPresent(setPropInteger, object, property, value);
}

// Takes the last index, not the element count: 2 asks for elements 0 to 2.
REALarray REALCreateObjectArray(int32_t upperBound) {
  return CallOr(createArray, kObjectArrayElementType, upperBound);
}

int32_t REALGetArrayUBound(REALarray array) { return CallOr(arrayUBound, array); }

// The caller then calls the returned function itself, in the order array, index, value, after
// checking it for null.
ArrayInsertProc REALGetArrayInsertProc(REALarray array) { return CallOr(arrayInsertProc, array); }

ArrayGetProc REALGetArrayGetProc(REALarray array) { return CallOr(arrayGetProc, array); }

// The returned function takes the value before the index, the reverse of the insert function, so
// the two calls cannot be swapped by name alone.
ArraySetProc REALGetArraySetProc(REALarray array) { return CallOr(arraySetProc, array); }

REALobject REALStringToVariant(REALstring value) { return CallOr(stringToVariant, value); }

REALobject REALIntegerToVariant(int32_t value) { return CallOr(integerToVariant, value); }

REALobject REALInt64ToVariant(int64_t value) { return CallOr(int64ToVariant, value); }

REALobject REALDoubleToVariant(double value) { return CallOr(doubleToVariant, value); }

// The entry takes a 32-bit word, so the bool is passed as exactly 1 or 0.
REALobject REALBooleanToVariant(bool value) { return CallOr(booleanToVariant, value ? 1u : 0u); }

REALobject REALNewMemoryBlock(int32_t size) { return CallOr(newMemoryBlock, size); }

bool HasMemoryBlockGetPtr() { return memoryBlockGetPtr.get() != nullptr; }

void* REALMemoryBlockGetPtr(REALobject block) { return CallOr(memoryBlockGetPtr, block); }

// Follows the rule of REALLockObject: false for a null string or an absent entry, and true only
// after the host was called.
bool REALLockString(REALstring string) { return string != nullptr && CallIfPresent(lockString, string); }

void REALUnlockString(REALstring string) {
  if (string != nullptr) CallIfPresent(unlockString, string);
}

bool HasBuildString() { return buildString.get() != nullptr; }

// Passes bytes and a length but no encoding; REALBuildStringWithEncoding is the call that states
// one.
REALstring originalREALBuildString(const void* data, int32_t length) {
  return CallOr(buildString, data, length);
}

REALstring REALBuildStringWithEncoding(const void* data, int32_t length, uint32_t encoding) {
  return CallOr(buildStringWithEncoding, data, length, encoding);
}

bool HasSetStringEncoding() { return setStringEncoding.get() != nullptr; }

// Does nothing when the entry is absent, which HasSetStringEncoding reveals beforehand.
void REALSetStringEncoding(REALstring string, uint32_t encoding) {
  CallIfPresent(setStringEncoding, string, encoding);
}

REALstring REALConvertString(REALstring string, uint32_t encoding) {
  return CallOr(convertString, string, encoding);
}

bool HasGetStringEncoding() { return getStringEncoding.get() != nullptr; }

// A result of 0 may come from the host or from an absent entry; HasGetStringEncoding separates the
// two.
uint32_t REALGetStringEncoding(REALstring string) { return CallOr(getStringEncoding, string); }

bool HasGetStringData() { return getStringData.get() != nullptr; }

// Written without CallOr because the entry's 8-bit answer has to become a bool. False covers both
// an absent entry and an answer of 0; in the first case `out` is left untouched.
bool REALGetStringData(REALstring string, uint32_t encoding, REALstringData* out) {
  auto proc = getStringData.get();
  return proc != nullptr && proc(string, encoding, out) != 0;
}

// Takes the record that REALGetStringData filled, including its private words, so it should be
// handed back unchanged.
void REALDisposeStringData(REALstringData* data) { CallIfPresent(disposeStringData, data); }

REALobject REALFolderItemFromFSSpec(const void* fileSpecification) { return CallOr(folderItemFromFSSpec, fileSpecification); }

REALobject REALFolderItemFromParentFSRef(const void* parent, const void* name) {
  return CallOr(folderItemFromParentFSRef, parent, name);
}
