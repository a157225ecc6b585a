// What makes two Dictionary keys the same: the same object, both nil, or Variants of the same
// kind and value (String Variants: the same bytes in the same encoding, so case counts). An
// identity is read from the key without a copy of its text, and hashes alike for keys alike.
#ifndef KZR_HOST_VALUES_DICTIONARY_KEYS_H
#define KZR_HOST_VALUES_DICTIONARY_KEYS_H

#include <cstddef>
#include <cstdint>

namespace kzr::host {

struct HostObject;

struct KeyIdentity {
  char tag;            // 'n' nil, 'o' an object that is no Variant, or the Variant's kind:
                       // 's' String, 'i' Integer, 'l' Int64, 'd' Double, 'b' Boolean
  uint64_t bits;       // the object's address, the value's bits, a String's encoding
  const char* text;    // a String's bytes, inside its string (which the key's Variant holds)
  size_t length;

  bool operator==(const KeyIdentity& other) const;
};

// The identity of `key` (nil allowed); valid while the key and its string live unchanged.
KeyIdentity IdentityOfKey(HostObject* key);
size_t HashOfKey(const KeyIdentity& identity);

}  // namespace kzr::host

#endif
