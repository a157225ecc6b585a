// Core Foundation values of the neutral property tree.
#include <snapshot/cf_property_values.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace kzr::snapshot {

namespace {

// Converts a property tree to Core Foundation objects, choosing the CF type from the alternative a
// value holds. CreateCFValue dispatches; arrays and dictionaries call it again for their children.
// Each call hands its caller one retain, and the container code releases its own after insertion,
// so that releasing the outermost object frees the tree. A child that cannot be created is left
// out and the rest of its container is still built.
template <typename Narrow>
bool Fits(int64_t value) {
  return value >= std::numeric_limits<Narrow>::min() && value <= std::numeric_limits<Narrow>::max();
}

// Returns a new number the caller owns, sized to the value.
CFNumberRef CreateInteger(int64_t value) {
  // Tried from narrow to wide, with signed ranges: 127 becomes SInt8, 128 and 200 become SInt16,
  // 40000 becomes SInt32.
  if (Fits<int8_t>(value)) {
    const int8_t narrow = static_cast<int8_t>(value);
    return CFNumberCreate(kCFAllocatorDefault, kCFNumberSInt8Type, &narrow);
  }
  if (Fits<int16_t>(value)) {
    const int16_t narrow = static_cast<int16_t>(value);
    return CFNumberCreate(kCFAllocatorDefault, kCFNumberSInt16Type, &narrow);
  }
  if (Fits<int32_t>(value)) {
    const int32_t narrow = static_cast<int32_t>(value);
    return CFNumberCreate(kCFAllocatorDefault, kCFNumberSInt32Type, &narrow);
  }
  return CFNumberCreate(kCFAllocatorDefault, kCFNumberSInt64Type, &value);
}

// Returns a new string the caller owns.
CFStringRef CreateString(const std::string& text) {
  // The final false says that the bytes carry no byte order mark. Bytes that are not valid UTF-8
  // give null, which the container code has to expect.
  return CFStringCreateWithBytes(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(text.data()),
                                 static_cast<CFIndex>(text.size()), kCFStringEncodingUTF8, false);
}

// Returns a new array the caller owns; its elements carry the array's retains only.
CFArrayRef CreateArray(const PropertyArray& array) {
  CFMutableArrayRef result = CFArrayCreateMutable(kCFAllocatorDefault, static_cast<CFIndex>(array.size()), &kCFTypeArrayCallBacks);
  for (const PropertyValue& element : array) {
    CFTypeRef value = CreateCFValue(element);
    // CF collections with these callbacks cannot hold null, and CFRelease must not be given it.
    // Skipping makes the array shorter, so later elements move down by one index.
    if (!value) continue;
    CFArrayAppendValue(result, value);
    CFRelease(value);
  }
  return result;
}

// Returns a new set the caller owns; its members carry the set's retains only.
CFSetRef CreateSet(const PropertySet& set) {
  std::vector<CFTypeRef> members;
  members.reserve(set.members.size());
  for (const PropertyValue& member : set.members) {
    if (CFTypeRef value = CreateCFValue(member)) members.push_back(value);
  }
  CFSetRef result = CFSetCreate(kCFAllocatorDefault, members.data(), static_cast<CFIndex>(members.size()), &kCFTypeSetCallBacks);
  for (CFTypeRef value : members) CFRelease(value);
  return result;
}

}  // namespace

CFDictionaryRef CreateCFDictionary(const PropertyDictionary& dictionary) {
  CFMutableDictionaryRef result = CFDictionaryCreateMutable(kCFAllocatorDefault, static_cast<CFIndex>(dictionary.size()),
                                                            &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  for (const auto& [key, member] : dictionary) {
    CFStringRef name = CreateString(key);
    CFTypeRef value = CreateCFValue(member);
    // The dictionary retains both, hence the releases below. Where the tree repeats a key, the
    // last value replaces earlier ones.
    if (name && value) CFDictionarySetValue(result, name, value);
    if (name) CFRelease(name);
    if (value) CFRelease(value);
  }
  return result;
}

CFTypeRef CreateCFValue(const PropertyValue& value) {
  if (const auto* text = value.As<std::string>()) return CreateString(*text);
  if (const auto* integer = value.As<int64_t>()) return CreateInteger(*integer);
  if (const auto* real = value.As<double>()) return CFNumberCreate(kCFAllocatorDefault, kCFNumberFloat64Type, real);
  if (const auto* boolean = value.As<bool>()) return CFRetain(*boolean ? kCFBooleanTrue : kCFBooleanFalse);
  if (const auto* data = value.As<PropertyData>()) {
    return CFDataCreate(kCFAllocatorDefault, data->bytes.data(), static_cast<CFIndex>(data->bytes.size()));
  }
  if (const auto* date = value.As<PropertyDate>()) return CFDateCreate(kCFAllocatorDefault, date->secondsSince2001);
  if (const auto* array = value.As<PropertyArray>()) return CreateArray(*array);
  if (const auto* set = value.As<PropertySet>()) return CreateSet(*set);
  if (value.Is<PropertyUnknown>()) return CFRetain(kCFNull);
  return CreateCFDictionary(*value.As<PropertyDictionary>());
}

}  // namespace kzr::snapshot
