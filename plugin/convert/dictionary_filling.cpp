// FillHostDictionary and its per-pair function. Loading the Dictionary's setter costs the host a
// lookup by declaration text, so the setter is kept for the Dictionary last served and loaded
// again only when another Dictionary comes along; every fill ends by forgetting that Dictionary,
// so that a later Dictionary at the same address loads its own.
#include "convert/dictionary_filling.h"

#include "convert/cf_type_conversion.h"
#include "convert/container_nesting.h"
#include "convert/value_conversions.h"
#include "frame/host_calls.h"

REALobject LastDictionary = nullptr;
DictionaryValueSetter LastDictionarySetter = nullptr;

namespace {

constexpr const char* kDictionaryClass = "Dictionary";
constexpr const char* kValueSetterDeclaration = "Value(key As Variant, Assigns _value As Variant)";

}  // namespace

// Returns a new Dictionary the caller owns, or nil; borrows `dictionary`.
REALobject FillHostDictionary(CFDictionaryRef dictionary) {
  ContainerNesting nesting;
  if (nesting.TooDeep()) return nullptr;
  REALobject hostDictionary = REALnewInstance(kDictionaryClass);
  if (hostDictionary == nullptr) return nullptr;
  CFDictionaryApplyFunction(dictionary, MyCFDictionaryApplierFunction, hostDictionary);
  LastDictionary = nullptr;
  return hostDictionary;
}

// Takes a lock on the converted key and value and gives both up after the setter stored them.
void MyCFDictionaryApplierFunction(const void* key, const void* value, void* context) {
  if (key == nullptr || context == nullptr) return;
  REALobject hostValue = GetCFTypeAsVariant(value);
  REALobject hostKey = GetCFTypeAsVariant(key);
  auto dictionary = static_cast<REALobject>(context);
  if (dictionary != LastDictionary) {
    LastDictionary = dictionary;
    LastDictionarySetter = reinterpret_cast<DictionaryValueSetter>(REALLoadObjectMethod(dictionary, kValueSetterDeclaration));
  }
  if (LastDictionarySetter != nullptr) LastDictionarySetter(dictionary, hostKey, hostValue);
  REALUnlockObject(hostKey);
  REALUnlockObject(hostValue);
}

// A CFDictionary met inside another value fills a Dictionary of its own.
REALobject DictionaryToHost(CFTypeRef value) { return FillHostDictionary(static_cast<CFDictionaryRef>(value)); }
