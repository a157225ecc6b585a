// Fresh copies of property lists for the I/O Kit stand-in, which builds each caller's property
// dictionary anew as I/O Kit does from the kernel's serialisation: every dictionary, array,
// set, string, number, date and data is a new object; booleans and the null are the statics, and a
// value of any other type (which no serialisation carries, but test registries hold) is shared,
// retained. The copy runs on the public calls, kept quiet, and without recursion, so that a list
// nested 100,000 levels deep copies on any stack.
#include <CFStandIn.h>

#include <cstdint>
#include <vector>

#include "calls.h"
#include "fresh_copy.h"

namespace kzr::cf {
namespace {

// A container copied empty whose values are still to be copied into it.
struct Unfilled {
  CFTypeRef source;
  CFMutableArrayRef array;            // the copy of an array, or null
  CFMutableDictionaryRef dictionary;  // the copy of a dictionary, or null
};

bool IsContainer(CFTypeID type) { return type == CFDictionaryGetTypeID() || type == CFArrayGetTypeID(); }

// Returns a new string the caller owns with the same UTF-16 text, or null.
CFTypeRef CopyString(CFStringRef string) {
  const CFIndex length = CFStringGetLength(string);
  std::vector<UniChar> characters(static_cast<size_t>(length) + 1);
  CFStringGetCharacters(string, CFRangeMake(0, length), characters.data());
  return CFStringCreateWithCharacters(nullptr, characters.data(), length);
}

// Returns a new number the caller owns of the same type and value, or null.
CFTypeRef CopyNumber(CFNumberRef number) {
  const CFNumberType type = CFNumberGetType(number);
  uint64_t value[2] = {};
  if (!CFNumberGetValue(number, type, value)) return nullptr;
  return CFNumberCreate(nullptr, type, value);
}

CFTypeRef CopyLeaf(CFTypeRef value);

// Returns a new set the caller owns whose members are fresh copies (a dictionary or array member
// shared, retained), in the set's order; null when memory runs out.
CFTypeRef CopySet(CFSetRef set) {
  const size_t count = static_cast<size_t>(CFSetGetCount(set));
  std::vector<const void*> members(count);
  CFSetGetValues(set, members.data());
  std::vector<const void*> copies;
  for (const void* member : members) {
    if (CFTypeRef copy = CopyLeaf(member)) copies.push_back(copy);
  }
  CFTypeRef copy = copies.size() == count
                       ? CFSetCreate(nullptr, copies.data(), static_cast<CFIndex>(count), &kCFTypeSetCallBacks)
                       : nullptr;
  for (const void* member : copies) CFRelease(member);
  return copy;
}

// Returns a fresh copy the caller owns of a value that holds no other values, or of a set (for a
// dictionary or array used as a key or set member, the value itself retained); null when memory
// runs out.
CFTypeRef CopyLeaf(CFTypeRef value) {
  const CFTypeID type = CFGetTypeID(value);
  if (type == CFStringGetTypeID()) return CopyString(static_cast<CFStringRef>(value));
  if (type == CFNumberGetTypeID()) return CopyNumber(static_cast<CFNumberRef>(value));
  if (type == CFDateGetTypeID()) return CFDateCreate(nullptr, CFDateGetAbsoluteTime(static_cast<CFDateRef>(value)));
  if (type == CFDataGetTypeID()) return CopyDataAfresh(static_cast<CFDataRef>(value));
  if (type == CFSetGetTypeID()) return CopySet(static_cast<CFSetRef>(value));
  return CFRetain(value);
}

// Returns a copy of `value` that the caller owns: a container comes back empty and is noted in
// `unfilled`; null when memory runs out.
CFTypeRef CopyValue(CFTypeRef value, std::vector<Unfilled>* unfilled) {
  const CFTypeID type = CFGetTypeID(value);
  if (!IsContainer(type)) return CopyLeaf(value);
  Unfilled container{value, nullptr, nullptr};
  if (type == CFArrayGetTypeID()) {
    container.array = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
  } else {
    container.dictionary =
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  }
  CFTypeRef copy = container.array ? static_cast<CFTypeRef>(container.array) : container.dictionary;
  if (copy) unfilled->push_back(container);
  return copy;
}

// Copies the values of `array` into its empty copy; false when memory runs out.
bool FillArray(CFArrayRef array, CFMutableArrayRef copy, std::vector<Unfilled>* unfilled) {
  const CFIndex count = CFArrayGetCount(array);
  for (CFIndex i = 0; i < count; ++i) {
    CFTypeRef element = CopyValue(CFArrayGetValueAtIndex(array, i), unfilled);
    if (!element) return false;
    CFArrayAppendValue(copy, element);
    CFRelease(element);
  }
  return true;
}

// Copies the pairs of `dictionary`, in its order, into its empty copy; false when memory runs out.
bool FillDictionary(CFDictionaryRef dictionary, CFMutableDictionaryRef copy, std::vector<Unfilled>* unfilled) {
  const size_t count = static_cast<size_t>(CFDictionaryGetCount(dictionary));
  std::vector<const void*> keys(count), values(count);
  CFDictionaryGetKeysAndValues(dictionary, keys.data(), values.data());
  for (size_t i = 0; i < count; ++i) {
    CFTypeRef key = CopyLeaf(keys[i]);
    CFTypeRef value = key ? CopyValue(values[i], unfilled) : nullptr;
    if (value) CFDictionarySetValue(copy, key, value);
    if (key) CFRelease(key);
    if (!value) return false;
    CFRelease(value);
  }
  return true;
}

}  // namespace

CFTypeRef CreateFreshCopy(CFTypeRef value) {
  if (!value) return nullptr;
  QuietCalls quiet;
  std::vector<Unfilled> unfilled;
  CFTypeRef copy = CopyValue(value, &unfilled);
  bool whole = copy != nullptr;
  while (whole && !unfilled.empty()) {
    const Unfilled next = unfilled.back();
    unfilled.pop_back();
    whole = next.array ? FillArray(static_cast<CFArrayRef>(next.source), next.array, &unfilled)
                       : FillDictionary(static_cast<CFDictionaryRef>(next.source), next.dictionary, &unfilled);
  }
  if (whole) return copy;
  if (copy) CFRelease(copy);
  return nullptr;
}

}  // namespace kzr::cf
