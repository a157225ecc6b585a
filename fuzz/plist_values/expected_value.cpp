// The rules of expected_value.h, one CF type at a time.
#include "plist_values/expected_value.h"

#include <cmath>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

namespace kzr::fuzz {
namespace {

using host::ObjectRef;
using host::Value;

// The deepest container level that converts; one deeper converts to nil.
constexpr int kDeepestContainer = 512;
// A length of 0x7FFFFFFE still needs a MemoryBlock, while 0x7FFFFFFF, one byte more, must give
// nil.
constexpr CFIndex kLargestBlock = 0x7FFFFFFE;

// Turns a check into this file's result form, where an empty string means agreement. `what` is
// built even when the check holds, so it must be valid to compute in both cases.
std::string Unless(bool holds, const std::string& what) { return holds ? "" : what; }

// The UTF-8 text of `string` up to its first U+0000, as the plug-in builds host strings.
std::string TextOf(CFStringRef string) {
  // CFStringGetLength counts UTF-16 units, and one unit takes at most three bytes of UTF-8, so six
  // each is ample; the extra byte is for the terminator. One "é" gets 7 bytes and uses 3.
  const CFIndex size = CFStringGetLength(string) * 6 + 1;
  std::vector<char> buffer(static_cast<size_t>(size), '\0');
  // A string that cannot be written as UTF-8 counts as empty, so StringMismatch then expects nil
  // for it.
  if (!CFStringGetCString(string, buffer.data(), size, kCFStringEncodingUTF8)) return "";
  // Building the result from a C string is what cuts it at the first zero: "a", U+0000, "b" comes
  // back as "a".
  return buffer.data();
}

// A Variant of `kind` holding what `same` accepts.
template <typename Same>
std::string VariantMismatch(host::Host& host, const ObjectRef& value, Value::Kind kind, Same same) {
  // The null test must come first, since the class is asked of a real object. Callers that expect
  // nil settle that before they get here.
  if (!value || host.ClassName(value) != "Variant") return "no Variant";
  const Value held = host.VariantValue(value);
  // The kind is compared before `same` runs, because `same` reads the value through the accessor
  // of that one kind.
  return Unless(held.kind() == kind && same(held), std::string("a Variant of another value, ") + KindName(held.kind()));
}

std::string NumberMismatch(host::Host& host, CFNumberRef number, const ObjectRef& value) {
  if (CFNumberIsFloatType(number)) {
    double real = 0;
    CFNumberGetValue(number, kCFNumberDoubleType, &real);
    return VariantMismatch(host, value, Value::Kind::kDouble, [&](const Value& v) {
      // NaN is unequal to itself, so two NaNs need their own test to count as a match.
      return (std::isnan(real) && std::isnan(v.real())) || v.real() == real;
    });
  }
  long long wide = 0;
  CFNumberGetValue(number, kCFNumberLongLongType, &wide);
  // The stored size decides, not the magnitude: a 5 held in eight bytes is expected as Int64, a 5
  // held in four as Integer.
  if (CFNumberGetByteSize(number) <= 4) {
    return VariantMismatch(host, value, Value::Kind::kInteger, [&](const Value& v) { return v.integer() == wide; });
  }
  return VariantMismatch(host, value, Value::Kind::kInt64, [&](const Value& v) { return v.int64() == wide; });
}

std::string StringMismatch(host::Host& host, CFStringRef string, const ObjectRef& value) {
  const std::string text = TextOf(string);
  if (text.empty()) return Unless(!value, "a Variant of an empty text");
  return VariantMismatch(host, value, Value::Kind::kString, [&](const Value& v) { return v.text() == text; });
}

std::string DataMismatch(host::Host& host, CFDataRef data, const ObjectRef& value) {
  const CFIndex length = CFDataGetLength(data);
  // Settled from the reported length alone, before the bytes are touched, so data that claims a
  // huge length is never read.
  if (length <= 0 || length > kLargestBlock) return Unless(!value, "a MemoryBlock of empty or huge data");
  if (!value || host.ClassName(value) != "MemoryBlock") return "no MemoryBlock";
  const std::vector<uint8_t> bytes = host.MemoryBlockBytes(value);
  // Equal sizes are established first, which keeps memcmp inside both buffers.
  return Unless(bytes.size() == static_cast<size_t>(length) && std::memcmp(bytes.data(), CFDataGetBytePtr(data), bytes.size()) == 0,
                "a MemoryBlock of other bytes");
}

std::string DateMismatch(host::Host& host, CFDateRef date, const ObjectRef& value) {
  if (!value || host.ClassName(value) != "Date") return "no Date";
  // A null time zone means GMT, so the expected fields do not depend on the machine's local zone.
  const CFGregorianDate fields = CFAbsoluteTimeGetGregorianDate(CFDateGetAbsoluteTime(date), nullptr);
  // Same order as `names` below, since the loop pairs them by index. Seconds are fractional in
  // Core Foundation and the cast drops the fraction: 59.9 is expected as 59.
  const int32_t expected[] = {fields.year, fields.month, fields.day, fields.hour, fields.minute,
                              static_cast<int32_t>(fields.second)};
  const char* names[] = {"Year", "Month", "Day", "Hour", "Minute", "Second"};
  for (int i = 0; i < 6; ++i) {
    if (host.GetProperty(value, names[i]).integer() != expected[i]) return std::string("a Date of another ") + names[i];
  }
  return "";
}

std::string ArrayMismatch(host::Host& host, CFArrayRef array, const ObjectRef& value, int level) {
  if (!value || host.ClassName(value) != "Object()") return "no array";
  const std::vector<ObjectRef> elements = host.ArrayElements(value);
  // Must precede the loop, which uses the host array's indexes on the CF array.
  if (elements.size() != static_cast<size_t>(CFArrayGetCount(array))) return "an array of another length";
  for (size_t i = 0; i < elements.size(); ++i) {
    // Elements sit one level deeper than their array. The index is put before the inner message,
    // so nested failures read as a path such as "[2] {name} no Variant".
    const std::string inner = Mismatch(host, CFArrayGetValueAtIndex(array, static_cast<CFIndex>(i)), elements[i], level + 1);
    if (!inner.empty()) return "[" + std::to_string(i) + "] " + inner;
  }
  return "";
}

// The key a CF key becomes, as text of host values ("" for nil), and the last value under it.
std::map<std::string, CFTypeRef> ExpectedPairs(CFDictionaryRef dictionary) {
  std::vector<std::pair<CFTypeRef, CFTypeRef>> pairs;
  // The callback is a plain C function and cannot capture, so the vector travels through the
  // context pointer.
  CFDictionaryApplyFunction(
      dictionary,
      [](const void* key, const void* value, void* context) {
        static_cast<std::vector<std::pair<CFTypeRef, CFTypeRef>>*>(context)->emplace_back(key, value);
      },
      &pairs);
  std::map<std::string, CFTypeRef> expected;
  for (const auto& [key, value] : pairs) {
    // Distinct CF keys can shorten to the same text: "a" and "a", U+0000, "b" both become "a".
    // Assignment keeps the later value, so the map can be smaller than the dictionary.
    expected[CFGetTypeID(key) == CFStringGetTypeID() ? TextOf(static_cast<CFStringRef>(key)) : "?"] = value;
  }
  return expected;
}

std::string DictionaryMismatch(host::Host& host, CFDictionaryRef dictionary, const ObjectRef& value, int level) {
  if (!value || host.ClassName(value) != "Dictionary") return "no Dictionary";
  const std::map<std::string, CFTypeRef> expected = ExpectedPairs(dictionary);
  const auto pairs = host.DictionaryPairs(value);
  // Compared with the merged map rather than the CF count, because keys that shorten to one text
  // leave a single pair.
  if (pairs.size() != expected.size()) return "a Dictionary of " + std::to_string(pairs.size()) + " pairs";
  for (const auto& [key, pairValue] : pairs) {
    // A nil key stands for a CF key of empty text, which ExpectedPairs files under "".
    const std::string text = key ? host.VariantValue(key).text() : "";
    const auto found = expected.find(text);
    if (found == expected.end()) return "a key \"" + text + "\" of no CF key";
    const std::string inner = Mismatch(host, found->second, pairValue, level + 1);
    if (!inner.empty()) return "{" + text + "} " + inner;
  }
  return "";
}

// A URL: its FolderItem or, where there is none, its text; any other type: a wrapper of it or nil.
std::string OtherMismatch(host::Host& host, CFTypeRef expected, const ObjectRef& value) {
  if (!value) return "";
  const std::string className = host.ClassName(value);
  if (CFGetTypeID(expected) == CFURLGetTypeID()) {
    return Unless(className == "FolderItem" || className == "Variant", "a URL as a " + className);
  }
  // The length test keeps the subtraction from wrapping and refuses a bare "KZR". For
  // "CFObjectKZR", 11 characters, the comparison starts at 8.
  return Unless(className.size() > 3 && className.compare(className.size() - 3, 3, "KZR") == 0, "a wrapper of class " + className);
}

}  // namespace

// Picks the rule by CF type and recurses through ArrayMismatch and DictionaryMismatch, which pass
// `level` plus one.
std::string Mismatch(host::Host& host, CFTypeRef expected, const ObjectRef& value, int level) {
  // Comes before CFGetTypeID, which needs a real object.
  if (expected == nullptr || expected == kCFNull) return Unless(!value, "a value of null");
  const CFTypeID type = CFGetTypeID(expected);
  const bool container = type == CFArrayGetTypeID() || type == CFDictionaryGetTypeID();
  // A container at level 512 is still compared; at 513 it must be nil, which also ends the
  // recursion here. Scalars are not bounded: a number inside a level 512 array is still compared
  // by value.
  if (container && level > kDeepestContainer) return Unless(!value, "a container beyond the bound");
  if (type == CFBooleanGetTypeID()) {
    const bool truth = CFBooleanGetValue(static_cast<CFBooleanRef>(expected));
    return VariantMismatch(host, value, Value::Kind::kBoolean, [&](const Value& v) { return v.boolean() == truth; });
  }
  if (type == CFNumberGetTypeID()) return NumberMismatch(host, static_cast<CFNumberRef>(expected), value);
  if (type == CFStringGetTypeID()) return StringMismatch(host, static_cast<CFStringRef>(expected), value);
  if (type == CFDataGetTypeID()) return DataMismatch(host, static_cast<CFDataRef>(expected), value);
  if (type == CFDateGetTypeID()) return DateMismatch(host, static_cast<CFDateRef>(expected), value);
  if (type == CFArrayGetTypeID()) return ArrayMismatch(host, static_cast<CFArrayRef>(expected), value, level);
  if (type == CFDictionaryGetTypeID()) return DictionaryMismatch(host, static_cast<CFDictionaryRef>(expected), value, level);
  return OtherMismatch(host, expected, value);
}

}  // namespace kzr::fuzz
