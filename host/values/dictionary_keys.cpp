// Key identities: read from a Variant's own fields, and hashed with FNV-1a over every part.
#include "values/dictionary_keys.h"

#include <cstring>

#include "strings/host_string.h"
#include "strings/string_text.h"
#include "values/variant.h"

namespace kzr::host {
namespace {

// Reduces a Dictionary key to a tag, a word of bits and borrowed text. IdentityOfKey chooses the
// tag, and equality and hashing then use the same parts, so equal identities hash alike.
template <typename T>
uint64_t BitsOf(const T& value) {
  // Zeroed first, since a 4-byte value fills only half the word. T may have at most 8 bytes.
  uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof value);
  return bits;
}

KeyIdentity StringIdentity(const HostString* string) {
  KeyIdentity identity{'s', StringEncoding(string), nullptr, 0};
  StringText text;
  // A string that fails here keeps length 0 and equals an empty one of the same encoding.
  if (IsLiveString(string) && ReadStringText(string, &text)) {
    identity.text = text.bytes;
    identity.length = static_cast<size_t>(text.length);
  }
  return identity;
}

uint32_t Mix(uint32_t hash, const void* bytes, size_t length) {
  for (size_t i = 0; i < length; ++i) hash = (hash ^ static_cast<const unsigned char*>(bytes)[i]) * 16777619u;
  return hash;
}

}  // namespace

bool KeyIdentity::operator==(const KeyIdentity& other) const {
  return tag == other.tag && bits == other.bits && length == other.length &&
         (length == 0 || std::memcmp(text, other.text, length) == 0);
}

KeyIdentity IdentityOfKey(HostObject* key) {
  if (key == nullptr) return {'n', 0, nullptr, 0};
  if (!IsVariant(key)) return {'o', BitsOf(key), nullptr, 0};
  // Read without a lock, as the text must outlive this call. A String Variant with a null string
  // falls through to the nil identity.
  if (const HostString* string = VariantString(key)) return StringIdentity(string);
  const Value value = VariantValueOf(key);
  switch (value.kind()) {
    case Value::Kind::kInteger: return {'i', BitsOf(value.integer()), nullptr, 0};
    case Value::Kind::kInt64: return {'l', BitsOf(value.int64()), nullptr, 0};
    // Compared by bits: 0.0 and -0.0 are different keys.
    case Value::Kind::kDouble: return {'d', BitsOf(value.real()), nullptr, 0};
    case Value::Kind::kBoolean: return {'b', BitsOf(value.boolean()), nullptr, 0};
    default: return {'n', 0, nullptr, 0};
  }
}

size_t HashOfKey(const KeyIdentity& identity) {
  uint32_t hash = Mix(2166136261u, &identity.tag, 1);
  // Mixed field by field, because hashing the whole struct would include padding and the text's
  // address.
  hash = Mix(hash, &identity.bits, sizeof identity.bits);
  return identity.length > 0 ? Mix(hash, identity.text, identity.length) : hash;
}

}  // namespace kzr::host
