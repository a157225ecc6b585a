// host_text_fuzz: host strings of any bytes, tagged with any encoding value, on every host
// version, through the plug-in's string reader, and Core Foundation strings of the same bytes
// through CFString2RBString. An input is
//   byte 0     the host: a version of the project's table of host versions
//   bytes 1-4  the encoding value, little-endian
//   byte 5     bit 0: no zero byte after the text; bit 1: the record's length forged to -1,
//              bit 2: to 0
//   then       the text's bytes
// The registry holds a service whose class is the text the reader must give (expected_text.h),
// named with the CF string's text, and that CF string as its property "text". Then:
// MatchingServices(the string) finds that service alone; Root(the string) gives the root, named
// "Root" in whatever plane; the service's Name is its name (cut to an io_name_t), its Path ends
// in it, and its Properties give the CF string's text up to its first U+0000 (nil when that is
// empty). Nothing raises, and the books stand as they stood.
#include <CoreFoundation/CoreFoundation.h>
#include <IOKitStandIn.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/host.h"
#include "host_text/expected_text.h"
#include "strings/host_string.h"
#include "support/fuzz_books.h"
#include "support/host_value_text.h"
#include "support/host_versions.h"

namespace {

using kzr::host::Host;
using kzr::host::ObjectRef;
using kzr::host::Value;

constexpr const char* kPlatformClass = "KZRFuzzPlatform";

struct TextInput {
  std::string bytes;
  uint32_t encoding = 0;
  bool zeroAfter = true;
  int32_t forgedLength = 1;  // 1: not forged
};

std::vector<std::unique_ptr<Host>>& Hosts() {
  static std::vector<std::unique_ptr<Host>> hosts;
  return hosts;
}

TextInput ReadInput(const uint8_t* data, size_t size) {
  TextInput input;
  for (int i = 0; i < 4; ++i) input.encoding |= uint32_t{data[1 + i]} << (8 * i);
  input.zeroAfter = (data[5] & 1) == 0;
  if (data[5] & 2) input.forgedLength = -1;
  if (data[5] & 4) input.forgedLength = 0;
  input.bytes.assign(reinterpret_cast<const char*>(data + 6), size - 6);
  return input;
}

// The UTF-8 text of a CF string up to its first U+0000; "" for null.
std::string CFText(CFStringRef string) {
  if (string == nullptr) return "";
  const CFIndex size = CFStringGetLength(string) * 6 + 1;
  std::vector<char> buffer(static_cast<size_t>(size), '\0');
  return CFStringGetCString(string, buffer.data(), size, kCFStringEncodingUTF8) ? buffer.data() : "";
}

// The platform under the root, and under it the service: of class `className` where that is not
// empty, named `name`, with `text` as its property "text" where there is one.
void BuildRegistry(const std::string& className, const std::string& name, CFStringRef text) {
  kzr::iokit::ResetRegistry();
  kzr::iokit::EntryRef platform = kzr::iokit::AddEntry(kPlatformClass, "platform");
  kzr::iokit::AttachChild(kzr::iokit::RootEntry(), platform, "IOService");
  kzr::iokit::EntryRef service = kzr::iokit::AddEntry(className.empty() ? "KZRNoClass" : className.c_str(), name.c_str());
  kzr::iokit::AttachChild(platform, service, "IOService");
  if (text != nullptr) kzr::iokit::SetProperty(service, CFSTR("text"), text);
}

ObjectRef ObjectOf(const Value& result) { return result.IsNil() ? ObjectRef() : result.object(); }

void Require(bool holds, const std::string& rule, const std::string& trace) {
  if (!holds) kzr::fuzz::FailInput(rule, trace);
}

void CheckReader(Host& host, const Value& string, const std::string& expected, const std::string& trace) {
  const Value matches = host.CallModule("IORegistryKZR", "MatchingServices", {string});
  Require(!matches.IsNil(), "MatchingServices gives an array", trace);
  const size_t found = host.ArrayElements(matches.object()).size();
  // I/O Kit matches by a CFString of the class name: a name that is no UTF-8 matches nothing.
  const bool matchable = !expected.empty() && kzr::fuzz::IsUTF8(expected);
  const size_t wanted = (matchable ? 1 : 0) + (expected == kPlatformClass ? 1 : 0);
  Require(found == wanted, "MatchingServices finds " + std::to_string(wanted) + " services, not " + std::to_string(found) +
                               " (the reader's text should be \"" + expected + "\")", trace);
  const ObjectRef root = ObjectOf(host.CallModule("IORegistryKZR", "Root", {string}));
  Require(root && host.GetProperty(root, "Name").text() == "Root", "Root gives the root in any plane", trace);
}

// `text` is the CF string's text, or nothing where no CF string could be made of the bytes.
void CheckService(Host& host, const std::string& name, const std::optional<std::string>& text, const std::string& trace) {
  const ObjectRef root = ObjectOf(host.CallModule("IORegistryKZR", "ServiceRoot"));
  const ObjectRef platform = ObjectOf(host.CallMethod(root, "Child", {Value::Integer(0)}));
  const ObjectRef service = ObjectOf(host.CallMethod(platform, "Child", {Value::Integer(0)}));
  Require(static_cast<bool>(service), "the service is the platform's child", trace);
  const Value gotName = host.GetProperty(service, "Name");
  Require((gotName.IsNil() ? "" : gotName.text()) == name.substr(0, sizeof(io_name_t) - 1), "Name is the entry's name",
          trace);
  const Value path = host.GetProperty(service, "Path");
  const std::string pathText = path.IsNil() ? "" : path.text();
  Require(pathText.size() >= name.size() && pathText.compare(pathText.size() - name.size(), name.size(), name) == 0,
          "Path ends in the name", trace);
  const Value properties = host.CallMethod(service, "Properties");
  const std::string expected = !text ? "{}" : text->empty() ? "{String \"text\": nil}"
                                                             : "{String \"text\": String \"" + *text + "\"}";
  Require(kzr::HostValueText(host, ObjectOf(properties)) == expected, "Properties gives " + expected, trace);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kzr::fuzz::KeepMemoryFlat();
  for (const kzr::HostVersion& version : kzr::kHostVersions) {
    Hosts().push_back(std::make_unique<Host>(kzr::host::HostConfig{.version = version.version}));
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 6) return 0;
  const size_t choice = data[0] % Hosts().size();
  const TextInput input = ReadInput(data, size);
  const std::string trace = std::string("host ") + kzr::kHostVersions[choice].name + ", encoding " +
                            std::to_string(input.encoding) + ", flags " + std::to_string(data[5]);
  kzr::fuzz::ClearMisuseReports();
  const kzr::fuzz::BookCounts start = kzr::fuzz::CurrentBookCounts();
  CFStringRef cfString = CFStringCreateWithBytes(nullptr, reinterpret_cast<const UInt8*>(input.bytes.data()),
                                                 static_cast<CFIndex>(input.bytes.size()), input.encoding, false);
  const std::string text = CFText(cfString);
  const std::string name = text.empty() ? "service" : text;
  const std::string expected = kzr::fuzz::ExpectedReaderText(
      input.bytes, input.encoding, kzr::kHostVersions[choice].version.value_or(0.0), input.forgedLength > 0);
  BuildRegistry(expected, name, cfString);
  Host& host = *Hosts()[choice];
  host.Activate();
  {
    kzr::host::HostString* made = kzr::host::NewString(input.bytes.data(), static_cast<int32_t>(input.bytes.size()),
                                                        input.encoding, input.zeroAfter);
    if (made != nullptr && input.forgedLength <= 0) kzr::host::ForgeStringLength(made, input.forgedLength);
    const Value string = made != nullptr ? Value::String(kzr::host::StringRef::Adopt(made)) : Value();
    CheckReader(host, string, made != nullptr ? expected : "", trace);
    CheckService(host, name, cfString != nullptr ? std::optional<std::string>(text) : std::nullopt, trace);
    Require(host.TakeExceptions().empty(), "nothing raises", trace);
  }
  kzr::iokit::ResetRegistry();
  if (cfString != nullptr) CFRelease(cfString);
  kzr::fuzz::AbortOnMisuse(trace);
  kzr::fuzz::AbortUnlessBalanced(start, trace);
  return 0;
}
