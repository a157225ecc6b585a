// CFDictionary and CFMutableDictionary: key-value pairs kept in insertion order (so enumeration
// is deterministic) with a flat hash index over the keys for lookups in constant average time.
// Keys and values go through the dictionary's callbacks; without callbacks they are compared by
// identity and not retained.
#include <standin/position_index.h>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "calls.h"
#include "object.h"
#include "type_callbacks.h"
#include "type_ids.h"

struct __CFDictionary : kzr::cf::Object {
  static const kzr::cf::TypeClass kClass;
  static constexpr size_t kAbsent = SIZE_MAX;

  __CFDictionary(const CFDictionaryKeyCallBacks* keys, const CFDictionaryValueCallBacks* values)
      : keyCallBacks(keys ? *keys : CFDictionaryKeyCallBacks{}),
        valueCallBacks(values ? *values : CFDictionaryValueCallBacks{}) {}
  __CFDictionary(const __CFDictionary&) = delete;
  __CFDictionary& operator=(const __CFDictionary&) = delete;

  void Finalize();
  // The position of `key` in `entries`, or kAbsent.
  size_t Find(const void* key) const;
  // Adds the pair (retaining both) when the key is new; when it is present, replaces the value
  // (retaining the new, releasing the old) if `replace`, else keeps the old one.
  void Put(const void* key, const void* value, bool replace);
  // Removes the pair of `key`, releasing its key and value.
  void Remove(const void* key);
  // Takes the pairs of `source` (same callbacks), retaining each, with its index as it stands.
  void CopyPairsOf(const __CFDictionary& source);

  const CFDictionaryKeyCallBacks keyCallBacks;
  const CFDictionaryValueCallBacks valueCallBacks;
  std::vector<std::pair<const void*, const void*>> entries;

 private:
  size_t HashOf(const void* key) const {
    return keyCallBacks.hash && key ? keyCallBacks.hash(key) : reinterpret_cast<uintptr_t>(key);
  }

  const void* RetainKey(const void* key) const { return keyCallBacks.retain ? keyCallBacks.retain(nullptr, key) : key; }
  const void* RetainValue(const void* value) const {
    return valueCallBacks.retain ? valueCallBacks.retain(nullptr, value) : value;
  }
  void ReleasePair(const void* key, const void* value) const;

  kzr::standin::PositionIndex positions_;  // of the pairs in `entries`, by their keys' hashes
};

void __CFDictionary::Finalize() {
  std::vector<std::pair<const void*, const void*>> held;
  held.swap(entries);
  positions_.Clear();
  for (const auto& [key, value] : held) ReleasePair(key, value);
}

size_t __CFDictionary::Find(const void* key) const {
  return positions_.Find(HashOf(key), [&](size_t position) {
    return kzr::cf::ValuesEqual(keyCallBacks.equal, key, entries[position].first);
  });
}

void __CFDictionary::Put(const void* key, const void* value, bool replace) {
  size_t at = Find(key);
  if (at == kAbsent) {
    const void* storedKey = RetainKey(key);
    positions_.Add(HashOf(storedKey), entries.size());
    entries.emplace_back(storedKey, RetainValue(value));
    return;
  }
  if (!replace) return;
  const void* old = std::exchange(entries[at].second, RetainValue(value));
  ReleasePair(nullptr, old);
}

// The pairs after the removed one move down a place, so the index is made again.
void __CFDictionary::Remove(const void* key) {
  size_t at = Find(key);
  if (at == kAbsent) return;
  auto [storedKey, value] = entries[at];
  entries.erase(entries.begin() + at);
  positions_.Clear();
  for (size_t i = 0; i < entries.size(); ++i) positions_.Add(HashOf(entries[i].first), i);
  ReleasePair(storedKey, value);
}

// Every key and value is asked for before the first is retained, so that a copy of pairs that
// lie outside the caches waits for their memory once, not once a pair.
void __CFDictionary::CopyPairsOf(const __CFDictionary& source) {
  for (const auto& [key, value] : source.entries) {
    __builtin_prefetch(key, 1);
    __builtin_prefetch(value, 1);
  }
  entries.reserve(source.entries.size());
  for (const auto& [key, value] : source.entries) entries.emplace_back(RetainKey(key), RetainValue(value));
  positions_ = source.positions_;
}

// Releases a key (unless null) and a value through the callbacks.
void __CFDictionary::ReleasePair(const void* key, const void* value) const {
  if (key && keyCallBacks.release) keyCallBacks.release(nullptr, key);
  if (valueCallBacks.release) valueCallBacks.release(nullptr, value);
}

namespace {

bool DictionariesEqual(const kzr::cf::Object* a, const kzr::cf::Object* b) {
  const auto* first = static_cast<const __CFDictionary*>(a);
  const auto* second = static_cast<const __CFDictionary*>(b);
  if (first->entries.size() != second->entries.size()) return false;
  for (const auto& [key, value] : first->entries) {
    size_t at = second->Find(key);
    if (at == __CFDictionary::kAbsent ||
        !kzr::cf::ValuesEqual(first->valueCallBacks.equal, value, second->entries[at].second)) {
      return false;
    }
  }
  return true;
}

CFHashCode HashDictionary(const kzr::cf::Object* object) {
  return static_cast<CFHashCode>(static_cast<const __CFDictionary*>(object)->entries.size());
}

// Returns a new dictionary the caller owns with the callbacks and pairs of `source`; null when
// memory runs out.
__CFDictionary* NewCopy(const __CFDictionary& source, uint8_t flags) {
  __CFDictionary* copy = kzr::cf::NewObject<__CFDictionary>(flags, &source.keyCallBacks, &source.valueCallBacks);
  if (copy) copy->CopyPairsOf(source);
  return copy;
}

}  // namespace

const kzr::cf::TypeClass __CFDictionary::kClass = kzr::cf::MakeTypeClass<__CFDictionary>(
    kzr::cf::kDictionaryTypeID, "CFDictionary", DictionariesEqual, HashDictionary);

extern "C" {

KZR_CF_GET_TYPE_ID_FUNCTION(CFDictionaryGetTypeID, kzr::cf::kDictionaryTypeID)

// Returns a new immutable dictionary the caller owns; a key given twice keeps its first value.
// NULL for a negative count or missing arrays.
CFDictionaryRef CFDictionaryCreate(CFAllocatorRef, const void** keys, const void** values, CFIndex numValues,
                                   const CFDictionaryKeyCallBacks* keyCallBacks,
                                   const CFDictionaryValueCallBacks* valueCallBacks) {
  KZR_CF_FAILABLE_CALL(nullptr);
  if (numValues < 0 || (numValues > 0 && (!keys || !values))) return nullptr;
  __CFDictionary* dictionary = kzr::cf::NewObject<__CFDictionary>(0, keyCallBacks, valueCallBacks);
  for (CFIndex i = 0; dictionary && i < numValues; ++i) dictionary->Put(keys[i], values[i], false);
  return dictionary;
}

// Returns a new empty mutable dictionary the caller owns; `capacity` is a hint. NULL for a
// negative capacity.
CFMutableDictionaryRef CFDictionaryCreateMutable(CFAllocatorRef, CFIndex capacity,
                                                 const CFDictionaryKeyCallBacks* keyCallBacks,
                                                 const CFDictionaryValueCallBacks* valueCallBacks) {
  KZR_CF_FAILABLE_CALL(nullptr);
  if (capacity < 0) return nullptr;
  return kzr::cf::NewObject<__CFDictionary>(kzr::cf::kMutableObject, keyCallBacks, valueCallBacks);
}

// Returns a new immutable copy the caller owns, with the same callbacks and order.
CFDictionaryRef CFDictionaryCreateCopy(CFAllocatorRef, CFDictionaryRef dictionary) {
  KZR_CF_FAILABLE_CALL(nullptr);
  const __CFDictionary* live = kzr::cf::Use<__CFDictionary>(dictionary, __func__);
  return live ? NewCopy(*live, 0) : nullptr;
}

// Returns a new mutable copy the caller owns, with the same callbacks and order.
CFMutableDictionaryRef CFDictionaryCreateMutableCopy(CFAllocatorRef, CFIndex capacity, CFDictionaryRef dictionary) {
  KZR_CF_FAILABLE_CALL(nullptr);
  const __CFDictionary* live = kzr::cf::Use<__CFDictionary>(dictionary, __func__);
  return live && capacity >= 0 ? NewCopy(*live, kzr::cf::kMutableObject) : nullptr;
}

CFIndex CFDictionaryGetCount(CFDictionaryRef dictionary) {
  KZR_CF_CALL();
  const __CFDictionary* live = kzr::cf::Use<__CFDictionary>(dictionary, __func__);
  return live ? static_cast<CFIndex>(live->entries.size()) : 0;
}

// Returns the value of `key` (borrowed, not retained), or NULL when there is none.
const void* CFDictionaryGetValue(CFDictionaryRef dictionary, const void* key) {
  KZR_CF_CALL();
  const __CFDictionary* live = kzr::cf::Use<__CFDictionary>(dictionary, __func__);
  size_t at = live ? live->Find(key) : __CFDictionary::kAbsent;
  return at == __CFDictionary::kAbsent ? nullptr : live->entries[at].second;
}

// Writes the value of `key` (borrowed) to `value` when there is one.
Boolean CFDictionaryGetValueIfPresent(CFDictionaryRef dictionary, const void* key, const void** value) {
  KZR_CF_CALL();
  const __CFDictionary* live = kzr::cf::Use<__CFDictionary>(dictionary, __func__);
  size_t at = live ? live->Find(key) : __CFDictionary::kAbsent;
  if (at == __CFDictionary::kAbsent) return false;
  if (value) *value = live->entries[at].second;
  return true;
}

Boolean CFDictionaryContainsKey(CFDictionaryRef dictionary, const void* key) {
  KZR_CF_CALL();
  const __CFDictionary* live = kzr::cf::Use<__CFDictionary>(dictionary, __func__);
  return live && live->Find(key) != __CFDictionary::kAbsent;
}

// Writes the keys and values (borrowed) in insertion order; either array may be NULL.
void CFDictionaryGetKeysAndValues(CFDictionaryRef dictionary, const void** keys, const void** values) {
  KZR_CF_CALL();
  const __CFDictionary* live = kzr::cf::Use<__CFDictionary>(dictionary, __func__);
  for (size_t i = 0; live && i < live->entries.size(); ++i) {
    if (keys) keys[i] = live->entries[i].first;
    if (values) values[i] = live->entries[i].second;
  }
}

// Calls `applier` for every pair in insertion order, with keys and values borrowed.
void CFDictionaryApplyFunction(CFDictionaryRef dictionary, CFDictionaryApplierFunction applier, void* context) {
  KZR_CF_CALL();
  const __CFDictionary* live = kzr::cf::Use<__CFDictionary>(dictionary, __func__);
  for (size_t i = 0; live && applier && i < live->entries.size(); ++i) {
    applier(live->entries[i].first, live->entries[i].second, context);
  }
}

void CFDictionarySetValue(CFMutableDictionaryRef dictionary, const void* key, const void* value) {
  KZR_CF_CALL();
  if (__CFDictionary* live = kzr::cf::UseMutable<__CFDictionary>(dictionary, __func__)) live->Put(key, value, true);
}

void CFDictionaryAddValue(CFMutableDictionaryRef dictionary, const void* key, const void* value) {
  KZR_CF_CALL();
  if (__CFDictionary* live = kzr::cf::UseMutable<__CFDictionary>(dictionary, __func__)) live->Put(key, value, false);
}

void CFDictionaryRemoveValue(CFMutableDictionaryRef dictionary, const void* key) {
  KZR_CF_CALL();
  if (__CFDictionary* live = kzr::cf::UseMutable<__CFDictionary>(dictionary, __func__)) live->Remove(key);
}

}  // extern "C"
