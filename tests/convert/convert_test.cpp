// The conversion fixture and its helpers.
#include "convert/convert_test.h"

namespace convert_test {

// Fills the registry's root with CF values and reads them back through a Host. Reading goes in
// steps, from HolderNode to HolderProperties to HeldValueText, and a nil on the way becomes an
// empty ObjectRef or a "no ..." text, so the calling test's own check reports it. NewArray and
// NewDictionary use up the retains they are given, so nested calls leave the caller one retain, on
// the outermost container.
void ConvertTest::SetUp() {
  kzr::iokit::ResetRegistry();
  kzr::BalancedBooksTest::SetUp();
  holder = kzr::iokit::RootEntry();
}

void ConvertTest::TearDown() {
  kzr::iokit::ResetRegistry();
  kzr::BalancedBooksTest::TearDown();
}

void ConvertTest::Hold(const char* key, CFTypeRef value) {
  CFStringRef keyString = NewString(key);
  kzr::iokit::SetProperty(holder, keyString, value);
  CFRelease(keyString);
}

void ConvertTest::HoldValue(CFTypeRef value) {
  // A null value ends only this helper; the calling test goes on without the property.
  ASSERT_NE(value, nullptr);
  Hold("value", value);
  CFRelease(value);
}

ObjectRef HolderNode(Host& host) {
  Value root = host.CallModule("IORegistryKZR", "ServiceRoot");
  return root.IsNil() ? ObjectRef() : root.object();
}

ObjectRef HolderProperties(Host& host) {
  ObjectRef node = HolderNode(host);
  if (!node) return ObjectRef();
  Value properties = host.CallMethod(node, "Properties");
  return properties.IsNil() ? ObjectRef() : properties.object();
}

std::string HeldValueText(Host& host) {
  ObjectRef properties = HolderProperties(host);
  if (!properties) return "no Properties";
  for (const auto& [key, value] : host.DictionaryPairs(properties)) {
    // The text includes the host type, so only a String key can match, and the first match is
    // returned.
    if (kzr::HostValueText(host, key) == "String \"value\"") return kzr::HostValueText(host, value);
  }
  return "no pair value";
}

CFStringRef NewString(const char* utf8) { return CFStringCreateWithCString(nullptr, utf8, kCFStringEncodingUTF8); }

CFArrayRef NewArray(const std::vector<CFTypeRef>& values) {
  CFArrayRef array = CFArrayCreate(nullptr, const_cast<const void**>(values.data()), static_cast<CFIndex>(values.size()),
                                   &kCFTypeArrayCallBacks);
  for (CFTypeRef value : values) CFRelease(value);
  return array;
}

CFDictionaryRef NewDictionary(const std::vector<std::pair<CFTypeRef, CFTypeRef>>& pairs) {
  std::vector<const void*> keys, values;
  for (const auto& [key, value] : pairs) {
    keys.push_back(key);
    values.push_back(value);
  }
  CFDictionaryRef dictionary = CFDictionaryCreate(nullptr, keys.data(), values.data(), static_cast<CFIndex>(pairs.size()),
                                                  &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  // Walks the pairs passed in, not the dictionary, so the retains of a repeated key are given up
  // too.
  for (const auto& [key, value] : pairs) {
    CFRelease(key);
    CFRelease(value);
  }
  return dictionary;
}

}  // namespace convert_test
