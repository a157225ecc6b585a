// Dictionaries: the pairs in a vector, with their keys' identities and an index over them, so
// that an assignment costs the same however many pairs the Dictionary holds.
#include "values/dictionary.h"

#include <standin/position_index.h>

#include <new>

#include "entry.h"
#include "misuse.h"
#include "objects/host_classes.h"
#include "objects/object_books.h"
#include "values/dictionary_keys.h"
#include "values/variant.h"

namespace kzr::host {
namespace {

constexpr const char* kDictionaryClassName = "Dictionary";
constexpr const char* kSetterBookName = "Dictionary.Value";

struct Pairs {
  std::vector<std::pair<HostObject*, HostObject*>> inOrder;
  std::vector<KeyIdentity> identities;  // of each key in inOrder
  standin::PositionIndex byKey;         // positions in inOrder by their keys' hashes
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
  const KeyIdentity identity = IdentityOfKey(key);
  const size_t hash = HashOfKey(identity);
  const size_t at = pairs->byKey.Find(hash, [&](size_t position) { return pairs->identities[position] == identity; });
  AddObjectLock(value, kSetterBookName);
  if (at == standin::PositionIndex::kAbsent) {
    AddObjectLock(key, kSetterBookName);
    pairs->byKey.Add(hash, pairs->inOrder.size());
    pairs->inOrder.emplace_back(key, value);
    pairs->identities.push_back(identity);
    return;
  }
  HostObject* old = pairs->inOrder[at].second;
  pairs->inOrder[at].second = value;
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
