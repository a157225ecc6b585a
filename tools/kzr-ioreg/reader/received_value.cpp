// Reading host values as host code does: a Variant's value, a Date's fields, a MemoryBlock's
// bytes, a FolderItem's path, an array's elements and a Dictionary's pairs, by the value's class.
#include "reader/received_value.h"

#include <snapshot/data_as_text.h>

#include "reader/node_cf_properties.h"

#include <cstdio>
#include <stdexcept>
#include <string_view>

namespace kzr::ioreg {

// Copies host values into ReceivedValue trees and compares such trees. ReceiveValue looks up an
// object's class name in kClassReaders and calls the reader found; the array and dictionary
// readers call ReceiveValue again for what they hold, so nested values are read depth first. An
// object of a class outside the table becomes a wrapper with its class name and a retained
// reference. SameValue descends two trees in the same way through SameItems and SamePairs.
std::string StringText(const host::Value& value) {
  if (value.kind() != host::Value::Kind::kString) return "";
  try {
    return value.utf8();
  } catch (const std::runtime_error&) {
    return value.text();
  }
}

std::string LowercaseHex(std::string_view bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  // The unsigned loop variable matters: a byte such as 0xE2 in a signed char would be negative and
  // index before the table.
  for (unsigned char byte : bytes) hex += {kDigits[byte >> 4], kDigits[byte & 15]};
  return hex;
}

namespace {

using Kind = ReceivedValue::Kind;

ReceivedValue Received(Kind kind) {
  ReceivedValue value;
  value.kind = kind;
  return value;
}

// A string or scalar as a Variant holds it; nil for anything else.
ReceivedValue ReceiveScalar(const host::Value& value) {
  // Starts as kNil, which the nil and object cases leave unchanged.
  ReceivedValue scalar;
  switch (value.kind()) {
    case host::Value::Kind::kString: scalar.kind = Kind::kString, scalar.text = StringText(value); break;
    case host::Value::Kind::kInteger: scalar.kind = Kind::kInteger, scalar.integer = value.integer(); break;
    case host::Value::Kind::kInt64: scalar.kind = Kind::kInt64, scalar.integer = value.int64(); break;
    case host::Value::Kind::kDouble: scalar.kind = Kind::kDouble, scalar.real = value.real(); break;
    case host::Value::Kind::kBoolean: scalar.kind = Kind::kBoolean, scalar.integer = value.boolean() ? 1 : 0; break;
    case host::Value::Kind::kNil:
    case host::Value::Kind::kObject: break;
  }
  return scalar;
}

// The result takes the kind of the value inside, so a Variant holding the Integer 5 reads the same
// as a bare Integer 5.
ReceivedValue ReadVariant(host::Host& host, const host::ObjectRef& variant) {
  return ReceiveScalar(host.VariantValue(variant));
}

// Joins six Integer properties into one zero-padded text, such as "2009-03-07 04:05:06", so that
// dates compare as strings. A field of another kind counts as 0.
ReceivedValue ReadDate(host::Host& host, const host::ObjectRef& date) {
  const auto field = [&](const char* name) {
    const host::Value value = host.GetProperty(date, name);
    return value.kind() == host::Value::Kind::kInteger ? value.integer() : 0;
  };
  // Six ints of at most 11 characters, five separators and the terminator need 72 bytes at most.
  char text[96];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", field("Year"), field("Month"), field("Day"),
                field("Hour"), field("Minute"), field("Second"));
  ReceivedValue value = Received(Kind::kDate);
  value.text = text;
  return value;
}

ReceivedValue ReadMemoryBlock(host::Host& host, const host::ObjectRef& block) {
  const std::vector<uint8_t> bytes = host.MemoryBlockBytes(block);
  ReceivedValue value = Received(Kind::kMemoryBlock);
  // Assigned by range, so NUL bytes are kept and the size is the block's own.
  value.text.assign(bytes.begin(), bytes.end());
  return value;
}

ReceivedValue ReadFolderItem(host::Host& host, const host::ObjectRef& item) {
  ReceivedValue value = Received(Kind::kFolderItem);
  value.text = StringText(host.GetProperty(item, "NativePath"));
  return value;
}

ReceivedValue ReadArray(host::Host& host, const host::ObjectRef& array) {
  ReceivedValue value = Received(Kind::kArray);
  // A nil element becomes a kNil item, so the positions in the array are kept.
  for (const host::ObjectRef& element : host.ArrayElements(array)) value.items.push_back(ReceiveValue(host, element));
  return value;
}

ReceivedValue ReadDictionary(host::Host& host, const host::ObjectRef& dictionary) {
  ReceivedValue value = Received(Kind::kDictionary);
  for (const auto& [key, item] : host.DictionaryPairs(dictionary)) {
    value.pairs.emplace_back(ReceiveValue(host, key), ReceiveValue(host, item));
  }
  return value;
}

// Pairs a host class name, matched exactly, with the function that reads it.
struct ClassReader {
  std::string_view className;
  ReceivedValue (*read)(host::Host& host, const host::ObjectRef& value);
};

// The host's own classes of values; an object of any other class is a sibling wrapper.
const ClassReader kClassReaders[] = {
    {"Variant", ReadVariant},       {"Date", ReadDate},         {"MemoryBlock", ReadMemoryBlock},
    {"FolderItem", ReadFolderItem}, {"Object()", ReadArray},    {"Dictionary", ReadDictionary},
};

// Looks up each key of `a` in `b`, and the first equal key decides. With equal sizes and distinct
// keys one direction is enough: {1=x,2=y} matches {2=y,1=x}. The cost grows with the product of
// the sizes.
bool SamePairs(const ReceivedValue& a, const ReceivedValue& b, Precision precision) {
  if (a.pairs.size() != b.pairs.size()) return false;
  for (const auto& [key, item] : a.pairs) {
    bool found = false;
    for (const auto& [otherKey, otherItem] : b.pairs) {
      if (SameValue(key, otherKey, precision)) {
        found = SameValue(item, otherItem, precision);
        break;
      }
    }
    if (!found) return false;
  }
  return true;
}

bool SameItems(const ReceivedValue& a, const ReceivedValue& b, Precision precision) {
  if (a.items.size() != b.items.size()) return false;
  for (size_t i = 0; i < a.items.size(); ++i) {
    if (!SameValue(a.items[i], b.items[i], precision)) return false;
  }
  return true;
}

}  // namespace

ReceivedValue ReceiveValue(host::Host& host, const host::Value& value) {
  if (value.kind() == host::Value::Kind::kObject) return ReceiveValue(host, value.object());
  return ReceiveScalar(value);
}

ReceivedValue ReceiveValue(host::Host& host, const host::ObjectRef& value) {
  if (!value) return Received(Kind::kNil);
  const std::string className = host.ClassName(value);
  for (const ClassReader& reader : kClassReaders) {
    if (reader.className == className) return reader.read(host, value);
  }
  ReceivedValue wrapper = Received(Kind::kWrapper);
  wrapper.text = className;
  // The retain of its own lets the object outlive the host wrapper; copies of the ReceivedValue
  // share it, and the last one to go releases it.
  if (const CFTypeRef reference = WrappedReference(value)) wrapper.reference.reset(CFRetain(reference), CFRelease);
  return wrapper;
}

// Kinds must match first, so an Integer 5 and an Int64 5 differ.
bool SameValue(const ReceivedValue& a, const ReceivedValue& b, Precision precision) {
  if (a.kind != b.kind) return false;
  switch (a.kind) {
    case Kind::kArray: return SameItems(a, b, precision);
    case Kind::kDictionary: return SamePairs(a, b, precision);
    case Kind::kMemoryBlock:
      return precision == Precision::kText ? snapshot::ShownBytes(a.text) == snapshot::ShownBytes(b.text) : a.text == b.text;
    // NaN is unequal to itself, so the second test makes two NaNs count as the same value.
    case Kind::kDouble: return a.real == b.real || (a.real != a.real && b.real != b.real);
    case Kind::kWrapper:
      // Both or neither must carry a reference, which keeps null away from CFEqual.
      if (a.text != b.text || !a.reference != !b.reference) return false;
      return !a.reference || CFEqual(a.reference.get(), b.reference.get());
    // Each of these kinds fills at most one of the two fields; the other keeps its default on both
    // sides and compares equal.
    default: return a.text == b.text && a.integer == b.integer;
  }
}

}  // namespace kzr::ioreg
