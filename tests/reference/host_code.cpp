// The host's own classes as the examples' twins use them.
#include "reference/host_code.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace kzr::reference_test {

// Turns what the host hands back (values, Variants, dictionaries, memory blocks) into plain C++
// values that can be compared and printed. Nothing is cached between calls. StringValue is the
// shared step: Lookup matches keys by the text it gives, and KeyTexts lists that text. A value of
// an unexpected kind gives an empty or zero result, not an error.
ObjectRef ObjectOf(const Value& value) { return value.kind() == Value::Kind::kObject ? value.object() : ObjectRef(); }

std::vector<ObjectRef> Elements(Host& host, const Value& array) {
  const ObjectRef object = ObjectOf(array);
  return object ? host.ArrayElements(object) : std::vector<ObjectRef>();
}

std::string Text(const Value& string) { return string.kind() == Value::Kind::kString ? string.text() : ""; }

std::optional<ObjectRef> Lookup(Host& host, const ObjectRef& dictionary, std::string_view key) {
  for (auto& [pairKey, pairValue] : host.DictionaryPairs(dictionary)) {
    // The class is checked first because StringValue reads the key as a Variant; nil keys and keys
    // of other classes are passed over.
    if (pairKey && host.ClassName(pairKey) == "Variant" && StringValue(host, pairKey) == key) return pairValue;
  }
  return std::nullopt;
}

std::vector<std::string> KeyTexts(Host& host, const ObjectRef& dictionary) {
  std::vector<std::string> keys;
  // A nil key still adds "", so the list has one text per pair.
  for (const auto& pair : host.DictionaryPairs(dictionary)) keys.push_back(StringValue(host, pair.first));
  return keys;
}

std::string StringValue(Host& host, const ObjectRef& variant) {
  if (!variant) return "";
  const Value value = host.VariantValue(variant);
  switch (value.kind()) {
    case Value::Kind::kInteger: return std::to_string(value.integer());
    case Value::Kind::kInt64: return std::to_string(value.int64());
    case Value::Kind::kBoolean: return value.boolean() ? "True" : "False";
    case Value::Kind::kString: return value.text();
    case Value::Kind::kDouble: {
      char text[32];
      // 1234567.8 gives "1234568" and 0.5 gives "0.5"; the longest finite results, such as
      // "-1.234567e-308", fit the buffer easily.
      std::snprintf(text, sizeof text, "%.7g", value.real());
      return text;
    }
    default: return "";
  }
}

int64_t Int64Value(Host& host, const ObjectRef& variant) {
  if (!variant) return 0;
  const Value value = host.VariantValue(variant);
  switch (value.kind()) {
    case Value::Kind::kInteger: return value.integer();
    case Value::Kind::kInt64: return value.int64();
    // The cast drops the fraction towards zero: 2.9 gives 2, -2.9 gives -2.
    case Value::Kind::kDouble: return static_cast<int64_t>(value.real());
    default: return 0;
  }
}

std::string Hex(int64_t value) {
  char text[20];
  // A negative value shows its two's complement: -1 gives sixteen F's, which fit with the final
  // zero.
  std::snprintf(text, sizeof text, "%llX", static_cast<unsigned long long>(value));
  return text;
}

std::string CString(Host& host, const ObjectRef& block) {
  const std::vector<uint8_t> bytes = host.MemoryBlockBytes(block);
  // Without a zero byte, the whole block is the text.
  const auto end = std::find(bytes.begin(), bytes.end(), 0);
  return std::string(bytes.begin(), end);
}

size_t Size(Host& host, const ObjectRef& block) { return host.MemoryBlockBytes(block).size(); }

uint32_t LittleEndianUInt32(Host& host, const ObjectRef& block, size_t offset) {
  const std::vector<uint8_t> bytes = host.MemoryBlockBytes(block);
  // In a block of 8 bytes, offset 4 is the last that can be read.
  if (offset + 4 > bytes.size()) return 0;
  uint32_t value = 0;
  // Bytes 78 56 34 12 give 0x12345678.
  for (size_t byte = 0; byte < 4; ++byte) value |= static_cast<uint32_t>(bytes[offset + byte]) << (8 * byte);
  return value;
}

void Sort(std::vector<std::string>& strings) {
  std::sort(strings.begin(), strings.end(), [](const std::string& a, const std::string& b) {
    // The characters are taken as unsigned because tolower is undefined for negative values other
    // than EOF.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
      return std::tolower(x) < std::tolower(y);
    });
  });
}

}  // namespace kzr::reference_test
