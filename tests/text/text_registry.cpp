// The registry of the text tests and the host code helpers they share.
#include "text/text_registry.h"

#include <IOKitStandIn.h>
#include <gtest/gtest.h>

#include "strings/host_string.h"

namespace kzr::text_test {

void TextRegistryTest::SetUp() {
  // Clears entries left by an earlier test, so that the two services below are the whole registry.
  iokit::ResetRegistry();
  const struct {
    const char* className;
    const char* name;
  } services[] = {{"IOPCIDevice", "plain"}, {"IOPCID\xC3\xA9vice", "accented"}};
  for (const auto& service : services) {
    iokit::AttachChild(iokit::RootEntry(), iokit::AddEntry(service.className, service.name), "IOService");
  }
  BalancedBooksTest::SetUp();
}

host::Value HostText(const std::string& bytes, uint32_t encoding, bool zeroAfter) {
  // The Value takes over the reference that NewString returns. The size is passed along with the
  // data, so zero bytes inside UTF-16 or UTF-32 text count as text.
  return host::Value::String(host::StringRef::Adopt(
      host::NewString(bytes.data(), static_cast<int32_t>(bytes.size()), encoding, zeroAfter)));
}

std::vector<std::string> MatchingNames(host::Host& host, const host::Value& className) {
  host::Value services = host.CallModule("IORegistryKZR", "MatchingServices", {className});
  std::vector<std::string> names;
  if (services.IsNil()) {
    // A fatal assertion cannot be used in a function that returns a value, so the failure is
    // recorded and an empty list returned. An empty array gives the same list without a failure.
    ADD_FAILURE() << "MatchingServices gave nil";
    return names;
  }
  for (const host::ObjectRef& node : host.ArrayElements(services.object())) {
    names.push_back(host.GetProperty(node, "Name").text());
  }
  return names;
}

}  // namespace kzr::text_test
