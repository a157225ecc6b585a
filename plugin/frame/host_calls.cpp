// One slot per host entry point, with its lookup rule, and the calls that go through them.
#include "frame/host_calls.h"

#include "frame/host_entry_slot.h"

void* ResolveHostEntry(const char* name) { return gResolver != nullptr ? gResolver(name) : nullptr; }

namespace {

OnceEntry<PluginNewInstanceProc> newInstance("PluginNewInstance");
OnceEntry<REALLockObjectProc> lockObject("REALLockObject");
OnceEntry<REALUnlockObjectProc> unlockObject("REALUnlockObject");
OnceEntry<REALLockStringProc> lockString("REALLockString");
OnceEntry<REALUnlockStringProc> unlockString("REALUnlockString");
OnceEntry<RuntimeRaiseExceptionProc> raiseException("RuntimeRaiseException");
RetriedEntry<REALSetPropValueStringProc> setPropString("REALSetPropValueString");
RetriedEntry<REALSetPropValueIntegerProc> setPropInteger("REALSetPropValueInteger", "REALSetPropValueInt");
OnceEntry<RuntimeArrayCreateSingleDimBoundedArrayProc> createArray("RuntimeArrayCreateSingleDimBoundedArray");
OnceEntry<RuntimeUBoundProc> arrayUBound("RuntimeUBound");
RetriedEntry<GetArrayInsertProc> arrayInsertProc("PluginObjectArrayInsertProc", "RuntimeArrayDirectGetInsertProc");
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

}  // namespace

REALobject REALnewInstance(const char* className) {
  auto proc = newInstance.get();
  return proc != nullptr ? proc(className) : nullptr;
}

void REALLockObject(REALobject object) {
  if (object == nullptr) return;
  if (auto proc = lockObject.get()) proc(object);
}

void REALUnlockObject(REALobject object) {
  if (object == nullptr) return;
  if (auto proc = unlockObject.get()) proc(object);
}

void* REALLoadObjectMethod(REALobject object, const char* declaration) {
  auto proc = loadObjectMethod.get();
  return proc != nullptr ? proc(object, declaration) : nullptr;
}

void* REALLoadGlobalMethod(const char* module, const char* declaration) {
  auto proc = loadGlobalMethod.get();
  return proc != nullptr ? proc(module, declaration) : nullptr;
}

void REALRaiseException(REALobject exception) {
  if (auto proc = raiseException.get()) proc(exception);
}

bool HasSetPropValueString() { return setPropString.get() != nullptr; }

void REALSetPropValueString(REALobject object, const char* property, REALstring value) {
  if (auto proc = setPropString.get()) proc(object, property, value);
}

bool HasSetPropValueInteger() { return setPropInteger.get() != nullptr; }

void REALSetPropValueInteger(REALobject object, const char* property, int32_t value) {
  if (auto proc = setPropInteger.get()) proc(object, property, value);
}

REALarray REALCreateObjectArray(int32_t upperBound) {
  auto proc = createArray.get();
  return proc != nullptr ? proc(kObjectArrayElementType, upperBound) : nullptr;
}

int32_t REALGetArrayUBound(REALarray array) {
  auto proc = arrayUBound.get();
  return proc != nullptr ? proc(array) : 0;
}

ArrayInsertProc REALGetArrayInsertProc(REALarray array) {
  auto proc = arrayInsertProc.get();
  return proc != nullptr ? proc(array) : nullptr;
}

ArrayGetProc REALGetArrayGetProc(REALarray array) {
  auto proc = arrayGetProc.get();
  return proc != nullptr ? proc(array) : nullptr;
}

ArraySetProc REALGetArraySetProc(REALarray array) {
  auto proc = arraySetProc.get();
  return proc != nullptr ? proc(array) : nullptr;
}

REALobject REALStringToVariant(REALstring value) {
  auto proc = stringToVariant.get();
  return proc != nullptr ? proc(value) : nullptr;
}

REALobject REALIntegerToVariant(int32_t value) {
  auto proc = integerToVariant.get();
  return proc != nullptr ? proc(value) : nullptr;
}

REALobject REALInt64ToVariant(int64_t value) {
  auto proc = int64ToVariant.get();
  return proc != nullptr ? proc(value) : nullptr;
}

REALobject REALDoubleToVariant(double value) {
  auto proc = doubleToVariant.get();
  return proc != nullptr ? proc(value) : nullptr;
}

REALobject REALBooleanToVariant(bool value) {
  auto proc = booleanToVariant.get();
  return proc != nullptr ? proc(value ? 1 : 0) : nullptr;
}

REALobject REALNewMemoryBlock(int32_t size) {
  auto proc = newMemoryBlock.get();
  return proc != nullptr ? proc(size) : nullptr;
}

bool HasMemoryBlockGetPtr() { return memoryBlockGetPtr.get() != nullptr; }

void* REALMemoryBlockGetPtr(REALobject block) {
  auto proc = memoryBlockGetPtr.get();
  return proc != nullptr ? proc(block) : nullptr;
}

void REALLockString(REALstring string) {
  if (string == nullptr) return;
  if (auto proc = lockString.get()) proc(string);
}

void REALUnlockString(REALstring string) {
  if (string == nullptr) return;
  if (auto proc = unlockString.get()) proc(string);
}

bool HasBuildString() { return buildString.get() != nullptr; }

REALstring originalREALBuildString(const void* data, int32_t length) {
  auto proc = buildString.get();
  return proc != nullptr ? proc(data, length) : nullptr;
}

REALstring REALBuildStringWithEncoding(const void* data, int32_t length, uint32_t encoding) {
  auto proc = buildStringWithEncoding.get();
  return proc != nullptr ? proc(data, length, encoding) : nullptr;
}

bool HasSetStringEncoding() { return setStringEncoding.get() != nullptr; }

void REALSetStringEncoding(REALstring string, uint32_t encoding) {
  if (auto proc = setStringEncoding.get()) proc(string, encoding);
}

REALstring REALConvertString(REALstring string, uint32_t encoding) {
  auto proc = convertString.get();
  return proc != nullptr ? proc(string, encoding) : nullptr;
}

bool HasGetStringEncoding() { return getStringEncoding.get() != nullptr; }

uint32_t REALGetStringEncoding(REALstring string) {
  auto proc = getStringEncoding.get();
  return proc != nullptr ? proc(string) : 0;
}

bool HasGetStringData() { return getStringData.get() != nullptr; }

bool REALGetStringData(REALstring string, uint32_t encoding, REALstringData* out) {
  auto proc = getStringData.get();
  return proc != nullptr && proc(string, encoding, out) != 0;
}

void REALDisposeStringData(REALstringData* data) {
  if (auto proc = disposeStringData.get()) proc(data);
}

REALobject REALFolderItemFromFSSpec(const void* spec) {
  auto proc = folderItemFromFSSpec.get();
  return proc != nullptr ? proc(spec) : nullptr;
}

REALobject REALFolderItemFromParentFSRef(const void* parent, const void* name) {
  auto proc = folderItemFromParentFSRef.get();
  return proc != nullptr ? proc(parent, name) : nullptr;
}
