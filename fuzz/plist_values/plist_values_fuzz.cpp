// plist_values_fuzz: the bytes of a property list, binary or XML, read by the snapshot reader
// into Core Foundation values and converted by the plug-in into host values. An input is
//   byte 0   the host: a version of the project's table of host versions, and which sibling
//            wrapper classes it has (all, only "CFObjectKZR", none)
//   byte 1   the values the registry's root carries beside the list, one bit each: a file URL to
//            what exists, one to what does not, a web address, CFNull, a CFUUID, and data too
//            large for a MemoryBlock
//   then     the property list, which becomes the root's property "value"
// Host code reads the root's Properties, CFProperties and DataCount. Every value must come back
// as expected_value.h says, only the data too large for a MemoryBlock may raise (once), and the
// books must stand as they stood before the input.
#include <CFStandIn.h>
#include <IOKitStandIn.h>
#include <snapshot/cf_property_values.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "api/host.h"
#include "plist_values.h"
#include "plist_values/expected_value.h"
#include "snapshot_error.h"
#include "support/fuzz_books.h"
#include "support/host_versions.h"

namespace {

using kzr::host::Host;
using kzr::host::ObjectRef;
using kzr::host::SiblingClasses;

constexpr SiblingClasses kSiblings[] = {SiblingClasses::kAll, SiblingClasses::kObjectOnly, SiblingClasses::kNone};
constexpr uint8_t kHugeData = 0x20;

std::vector<std::unique_ptr<Host>>& Hosts() {
  static std::vector<std::unique_ptr<Host>> hosts;
  return hosts;
}

// Sets `key` of `properties` to `value` (null: nothing) and gives up the caller's retain of it.
void Hold(CFMutableDictionaryRef properties, const char* key, CFTypeRef value) {
  if (value == nullptr) return;
  CFStringRef keyString = CFStringCreateWithCString(nullptr, key, kCFStringEncodingUTF8);
  CFDictionarySetValue(properties, keyString, value);
  CFRelease(keyString);
  CFRelease(value);
}

CFTypeRef NewURL(const char* text) {
  CFStringRef string = CFStringCreateWithCString(nullptr, text, kCFStringEncodingUTF8);
  CFURLRef url = CFURLCreateWithString(nullptr, string, nullptr);
  CFRelease(string);
  return url;
}

// The values of byte 1's bits.
void HoldExtras(CFMutableDictionaryRef properties, uint8_t bits) {
  if (bits & 0x01) Hold(properties, "folder", NewURL("file:///tmp/"));
  if (bits & 0x02) Hold(properties, "missing", NewURL("file:///tmp/kzr-fuzz-missing/x"));
  if (bits & 0x04) Hold(properties, "web", NewURL("http://example.com/a?b=1"));
  if (bits & 0x08) Hold(properties, "null", CFRetain(kCFNull));
  if (bits & 0x10) Hold(properties, "uuid", kzr::cf::CreateObjectOfType(CFUUIDGetTypeID()));
  if (bits & kHugeData) Hold(properties, "huge", kzr::cf::CreateDataReportingLength(0x7FFFFFFF));
}

// The list's values, or null when the bytes are no property list the reader takes.
CFTypeRef NewListValue(std::string_view bytes) {
  try {
    return kzr::snapshot::CreateCFValue(kzr::snapshot::ParsePropertyList(bytes));
  } catch (const kzr::snapshot::SnapshotError&) {
    return nullptr;
  }
}

// Host code reads the root's property list, which holds `properties`, three ways; the rules of
// the file's comment.
void ReadRoot(Host& host, CFDictionaryRef properties, bool hugeData, const std::string& trace) {
  const kzr::host::Value root = host.CallModule("IORegistryKZR", "ServiceRoot");
  if (root.IsNil()) kzr::fuzz::FailInput("ServiceRoot gives the root", trace);
  const kzr::host::Value converted = host.CallMethod(root.object(), "Properties");
  const std::string mismatch =
      kzr::fuzz::Mismatch(host, properties, converted.IsNil() ? ObjectRef() : converted.object(), 1);
  if (!mismatch.empty()) kzr::fuzz::FailInput("Properties: " + mismatch, trace);
  if (host.GetProperty(root.object(), "DataCount").integer() != CFDictionaryGetCount(properties)) {
    kzr::fuzz::FailInput("DataCount counts the properties", trace);
  }
  host.CallMethod(root.object(), "CFProperties");
  const size_t raised = host.TakeExceptions().size();
  if (raised != (hugeData ? 1u : 0u)) kzr::fuzz::FailInput(std::to_string(raised) + " exceptions raised", trace);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kzr::fuzz::KeepMemoryFlat();
  kzr::iokit::ResetRegistry();
  for (const kzr::HostVersion& version : kzr::kHostVersions) {
    for (SiblingClasses siblings : kSiblings) {
      Hosts().push_back(std::make_unique<Host>(kzr::host::HostConfig{.version = version.version, .siblings = siblings}));
    }
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const size_t choice = data[0] % Hosts().size();
  const std::string trace = "host " + std::string(kzr::kHostVersions[choice / 3].name) + ", siblings " +
                            std::to_string(choice % 3) + ", extras " + std::to_string(data[1]);
  kzr::fuzz::ClearMisuseReports();
  const kzr::fuzz::BookCounts start = kzr::fuzz::CurrentBookCounts();
  CFMutableDictionaryRef properties =
      CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  Hold(properties, "value", NewListValue(std::string_view(reinterpret_cast<const char*>(data + 2), size - 2)));
  HoldExtras(properties, data[1]);
  kzr::iokit::SetProperties(kzr::iokit::RootEntry(), properties);
  Host& host = *Hosts()[choice];
  host.Activate();
  ReadRoot(host, properties, (data[1] & kHugeData) != 0, trace);
  kzr::iokit::ResetRegistry();
  CFRelease(properties);
  kzr::fuzz::AbortOnMisuse(trace);
  kzr::fuzz::AbortUnlessBalanced(start, trace);
  return 0;
}
