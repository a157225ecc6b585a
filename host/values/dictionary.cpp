// Dictionaries: the pairs in a vector, indexed by a text that identifies each key, so that an
// assignment costs the same however many pairs the Dictionary holds.
#include "values/dictionary.h"

#include <cstring>
#include <new>
#include <string>
#include <unordered_map>

#include "entry.h"
#include "misuse.h"
#include "objects/host_classes.h"
#include "objects/object_books.h"
#include "strings/host_string.h"
#include "strings/string_text.h"
#include "values/variant.h"

namespace kzr::host {
namespace {

constexpr const char* kDictionaryClassName = "Dictionary";
constexpr const char* kSetterBookName = "Dictionary.Value";

struct Pairs {
  std::vector<std::pair<HostObject*, HostObject*>> inOrder;
  std::unordered_map<std::string, size_t> byKey;  // key identity -> position in inOrder
};

// The instance data: the pairs, made by the constructor (null when memory was short).
struct DictionaryData {
  Pairs* pairs;
};

Pairs* PairsOf(HostObject* dictionary) { return reinterpret_cast<DictionaryData*>(InstanceData(dictionary))->pairs; }

void ConstructDictionary(HostObject* dictionary) {
  reinterpret_cast<DictionaryData*>(InstanceData(dictionary))->pairs = new (std::nothrow) Pairs();
}

// Unlocks every key and value, then frees the pairs.
void DestroyDictionary(HostObject* dictionary) {
  Pairs* pairs = PairsOf(dictionary);
  if (pairs == nullptr) return;
  for (auto& [key, value] : pairs->inOrder) {
    DropObjectLock(key, "Dictionary destruction");
    DropObjectLock(value, "Dictionary destruction");
  }
  delete pairs;
}

template <typename T>
std::string Bits(char tag, const T& value) {
  std::string identity(1 + sizeof value, tag);
  std::memcpy(identity.data() + 1, &value, sizeof value);
  return identity;
}

// The identity of a String Variant's text: its encoding and its bytes as stored.
std::string StringIdentity(const HostString* string) {
  std::string identity = Bits('s', StringEncoding(string));
  StringText text;
  if (IsLiveString(string) && ReadStringText(string, &text)) identity.append(text.bytes, static_cast<size_t>(text.length));
  return identity;
}

// A text equal for keys the Dictionary takes as the same.
std::string KeyIdentity(HostObject* key) {
  if (key == nullptr) return "n";
  if (!IsVariant(key)) return Bits('o', key);
  if (const HostString* string = VariantString(key)) return StringIdentity(string);
  Value value = VariantValueOf(key);
  switch (value.kind()) {
    case Value::Kind::kInteger: return Bits('i', value.integer());
    case Value::Kind::kInt64: return Bits('l', value.int64());
    case Value::Kind::kDouble: return Bits('d', value.real());
    case Value::Kind::kBoolean: return Bits('b', value.boolean());
    default: return "n";
  }
}

// True when `object` may be stored: nil or a live object.
bool Storable(HostObject* object) { return object == nullptr || CheckLiveObject(object, kSetterBookName); }

// dictionary.Value(key) = value: locks the key (when new) and the value, unlocks a replaced value.
void DictionaryValueSetter(HostObject* dictionary, HostObject* key, HostObject* value) {
  if (EnterCall(kSetterBookName)) return;
  if (!IsDictionary(dictionary)) {
    ReportHostMisuse(kSetterBookName, dictionary, "is not a live Dictionary");
    return;
  }
  Pairs* pairs = PairsOf(dictionary);
  if (pairs == nullptr || !Storable(key) || !Storable(value)) return;
  auto [slot, isNew] = pairs->byKey.try_emplace(KeyIdentity(key), pairs->inOrder.size());
  AddObjectLock(value, kSetterBookName);
  if (isNew) {
    AddObjectLock(key, kSetterBookName);
    pairs->inOrder.emplace_back(key, value);
    return;
  }
  HostObject* old = pairs->inOrder[slot->second].second;
  pairs->inOrder[slot->second].second = value;
  DropObjectLock(old, kSetterBookName);
}

}  // namespace

void AddDictionaryClass(HostState& state) {
  AddHostClass(state,
               {kDictionaryClassName, ClassKind::kDictionary, sizeof(DictionaryData), &ConstructDictionary,
                &DestroyDictionary},
               {},
               {{"Value(key As Variant, Assigns _value As Variant)", kSetterBookName,
                 reinterpret_cast<void*>(&DictionaryValueSetter)}});
}

bool IsDictionary(const HostObject* object) {
  const HostClass* hostClass = ClassOf(object);
  return hostClass != nullptr && hostClass->kind == ClassKind::kDictionary;
}

std::vector<std::pair<HostObject*, HostObject*>> DictionaryPairsOf(HostObject* dictionary) {
  if (!IsDictionary(dictionary) || PairsOf(dictionary) == nullptr) return {};
  return PairsOf(dictionary)->inOrder;
}

}  // namespace kzr::host
