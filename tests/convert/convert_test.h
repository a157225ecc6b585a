// The fixture of the conversion tests: an empty registry whose root holds the properties each
// test sets (so that no host array is needed to reach it), emptied before the books open and
// again before they are checked, so that the values a test installs are released by then; and
// host code's view of the holder's Properties.
#ifndef KZR_TESTS_CONVERT_CONVERT_TEST_H
#define KZR_TESTS_CONVERT_CONVERT_TEST_H

#include <CoreFoundation/CoreFoundation.h>
#include <IOKitStandIn.h>

#include <string>
#include <vector>

#include "api/host.h"
#include "support/balanced_books.h"
#include "support/host_value_text.h"

namespace convert_test {

using kzr::host::Host;
using kzr::host::HostConfig;
using kzr::host::ObjectRef;
using kzr::host::Value;

class ConvertTest : public kzr::BalancedBooksTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Sets the holder's property `key` to `value`; the registry takes its own retains, so both
  // stay the caller's.
  void Hold(const char* key, CFTypeRef value);
  // Sets the holder's property "value" to `value` and releases the caller's retain.
  void HoldValue(CFTypeRef value);

  kzr::iokit::EntryRef holder;  // the registry's root
};

// The holder entry as a node, through ServiceRoot (nil when none comes back).
ObjectRef HolderNode(Host& host);
// The holder's Properties as host code gets it: a Dictionary, or nil.
ObjectRef HolderProperties(Host& host);
// What host code finds under the key "value" in the holder's Properties, as text
// (support/host_value_text.h); "no Properties" or "no pair value" when it finds nothing.
std::string HeldValueText(Host& host);
// The exceptions host code saw since the last call, each as "Class: message".
using kzr::TakeExceptions;

// New CF values the caller owns.
CFStringRef NewString(const char* utf8);
template <typename T>
CFNumberRef NewNumber(CFNumberType type, T value) {
  return CFNumberCreate(nullptr, type, &value);
}
CFArrayRef NewArray(const std::vector<CFTypeRef>& values);  // releases each value
CFDictionaryRef NewDictionary(const std::vector<std::pair<CFTypeRef, CFTypeRef>>& pairs);  // releases each

}  // namespace convert_test

#endif
