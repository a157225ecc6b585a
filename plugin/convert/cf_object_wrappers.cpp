// Making one sibling wrapper: an instance of the named class (or of "CFObjectKZR") whose
// reference word at byte 24 receives a retain taken for it and whose tag word at byte 32 holds
// 0x52424346. Every class of the family keeps these two words there, whatever its definition.
#include "convert/cf_object_wrappers.h"

#include <cstring>

#include "frame/host_calls.h"

namespace {

constexpr const char* kGenericWrapperClass = "CFObjectKZR";

uint32_t WordAt(REALobject wrapper, size_t offset) {
  uint32_t word;
  std::memcpy(&word, reinterpret_cast<const char*>(wrapper) + offset, sizeof word);
  return word;
}

void SetWordAt(REALobject wrapper, size_t offset, uint32_t word) {
  std::memcpy(reinterpret_cast<char*>(wrapper) + offset, &word, sizeof word);
}

// Hands `retained` (one retain) over to `wrapper` and marks it as one of the family's.
void StoreWrapped(REALobject wrapper, CFTypeRef retained) {
  SetWordAt(wrapper, kWrapperReferenceOffset, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(retained)));
  SetWordAt(wrapper, kWrapperTagOffset, kCFObjectWrapperTag);
}

}  // namespace

// Returns a wrapper the caller owns; a fresh instance without the tag is unlocked and nothing is
// retained.
REALobject NewCFObjectWrapper(const char* className, CFTypeRef value) {
  if (value == nullptr) return nullptr;
  REALobject wrapper = REALnewInstance(className);
  if (wrapper == nullptr) wrapper = REALnewInstance(kGenericWrapperClass);
  if (wrapper == nullptr) return nullptr;
  if (WordAt(wrapper, kWrapperTagOffset) != kCFObjectWrapperTag) {
    REALUnlockObject(wrapper);
    return nullptr;
  }
  StoreWrapped(wrapper, CFRetain(value));
  return wrapper;
}

// Returns a wrapper the caller owns, holding the retain that `retain` takes.
REALobject NewCGObjectWrapper(const char* className, CFTypeRef value, WrapperRetainFunction retain) {
  if (value == nullptr) return nullptr;
  REALobject wrapper = REALnewInstance(className);
  if (wrapper == nullptr) return nullptr;
  StoreWrapped(wrapper, retain(value));
  return wrapper;
}
