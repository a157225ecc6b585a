// The sibling classes' reading methods: the wrapped reference at byte 24 read back, and CF values
// handed to host code as Variants or new wrappers.
#include "siblings/sibling_methods.h"

#include <CoreFoundation/CoreFoundation.h>

#include <cstring>
#include <vector>

#include "abi/object_layout.h"
#include "api/value.h"
#include "entry.h"
#include "host_state.h"
#include "objects/object_books.h"
#include "strings/host_string.h"
#include "values/variant.h"

namespace kzr::host {
namespace {

constexpr const char* kStringValueBook = "CFStringKZR.StringValue";
constexpr const char* kCountBook = "CFDictionaryKZR.Count";
constexpr const char* kValueBook = "CFDictionaryKZR.Value";

// The reference a live sibling wrapper holds, when it is of `typeID`; null otherwise.
CFTypeRef WrappedOfType(HostObject* wrapper, CFTypeID typeID) {
  const HostClass* hostClass = ClassOf(wrapper);
  if (hostClass == nullptr || hostClass->kind != ClassKind::kSibling) return nullptr;
  const uint32_t word = reinterpret_cast<SiblingWrapperData*>(InstanceData(wrapper))->reference;
  CFTypeRef reference = reinterpret_cast<CFTypeRef>(static_cast<uintptr_t>(word));
  return reference != nullptr && (typeID == 0 || CFGetTypeID(reference) == typeID) ? reference : nullptr;
}

// Returns a new string the caller owns with the CFString's text in UTF-8; nil when it has none.
HostString* NewStringOfText(CFStringRef text) {
  const CFIndex size = CFStringGetMaximumSizeForEncoding(CFStringGetLength(text), kCFStringEncodingUTF8) + 1;
  std::vector<char> buffer(static_cast<size_t>(size > 0 ? size : 1));
  if (!CFStringGetCString(text, buffer.data(), static_cast<CFIndex>(buffer.size()), kCFStringEncodingUTF8)) return nullptr;
  return NewString(buffer.data(), static_cast<int32_t>(std::strlen(buffer.data())), kEncodingUTF8, BuiltStringsEndInZero());
}

// Returns a new wrapper of the class that the caller owns, holding a retain of `reference`.
HostObject* NewWrapper(const char* className, CFTypeRef reference) {
  HostObject* wrapper = CreateObject(FindHostClass(className));
  if (wrapper == nullptr) return nullptr;
  reinterpret_cast<SiblingWrapperData*>(InstanceData(wrapper))->reference =
      static_cast<uint32_t>(reinterpret_cast<uintptr_t>(CFRetain(reference)));
  return wrapper;
}

// A CFNumber as the Variant these classes give: Int64 for integers, Double for reals.
Value NumberValue(CFNumberRef number) {
  if (CFNumberIsFloatType(number)) {
    double real = 0;
    return CFNumberGetValue(number, kCFNumberFloat64Type, &real) ? Value::Double(real) : Value();
  }
  int64_t integer = 0;
  return CFNumberGetValue(number, kCFNumberSInt64Type, &integer) ? Value::Int64(integer) : Value();
}

// Returns the host value of a CF value that the caller owns (see the header); nil for null.
HostObject* HostValueOf(CFTypeRef value) {
  if (value == nullptr) return nullptr;
  const CFTypeID type = CFGetTypeID(value);
  if (type == CFStringGetTypeID()) {
    return NewVariantOf(Value::String(StringRef::Adopt(NewStringOfText(static_cast<CFStringRef>(value)))));
  }
  if (type == CFNumberGetTypeID()) return NewVariantOf(NumberValue(static_cast<CFNumberRef>(value)));
  if (type == CFBooleanGetTypeID()) return NewVariantOf(Value::Boolean(CFBooleanGetValue(static_cast<CFBooleanRef>(value))));
  return NewWrapper(type == CFDictionaryGetTypeID() ? "CFDictionaryKZR" : "CFObjectKZR", value);
}

// Returns the string the caller owns, or nil.
HostString* StringValue(HostObject* wrapper) {
  if (EnterCall(kStringValueBook, wrapper)) return nullptr;
  CFTypeRef text = WrappedOfType(wrapper, CFStringGetTypeID());
  return text != nullptr ? NewStringOfText(static_cast<CFStringRef>(text)) : nullptr;
}

int32_t DictionaryCount(HostObject* wrapper) {
  if (EnterCall(kCountBook, wrapper)) return 0;
  CFTypeRef dictionary = WrappedOfType(wrapper, CFDictionaryGetTypeID());
  return dictionary != nullptr ? static_cast<int32_t>(CFDictionaryGetCount(static_cast<CFDictionaryRef>(dictionary))) : 0;
}

// Returns the value under the key wrapper's reference, which the caller owns; nil when none.
HostObject* DictionaryValue(HostObject* wrapper, HostObject* key) {
  if (EnterCall(kValueBook, wrapper)) return nullptr;
  CFTypeRef dictionary = WrappedOfType(wrapper, CFDictionaryGetTypeID());
  CFTypeRef keyReference = WrappedOfType(key, 0);
  if (dictionary == nullptr || keyReference == nullptr) return nullptr;
  return HostValueOf(CFDictionaryGetValue(static_cast<CFDictionaryRef>(dictionary), keyReference));
}

void* Function(auto* function) { return reinterpret_cast<void*>(function); }

}  // namespace

std::vector<HostMethod> SiblingMethodsOf(const char* className) {
  if (std::strcmp(className, "CFStringKZR") == 0) return {{"StringValue as String", kStringValueBook, Function(&StringValue)}};
  if (std::strcmp(className, "CFDictionaryKZR") == 0) {
    return {{"Count as Integer", kCountBook, Function(&DictionaryCount)},
            {"Value(key as CFObjectKZR) as Variant", kValueBook, Function(&DictionaryValue)}};
  }
  return {};
}

}  // namespace kzr::host
