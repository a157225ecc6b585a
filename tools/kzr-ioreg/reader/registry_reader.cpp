// Calling the plug-in's module and node members as host code does, and checking after every
// call whether it raised a host exception.
#include "reader/registry_reader.h"

#include <stdexcept>

namespace kzr::ioreg {
namespace {

// Makes the calls to the module and its nodes through the host, with Checked turning a raised host
// exception into a C++ one before the result is used. The accessors then narrow the result: a
// value of an unexpected kind becomes an empty reference, no text or 0. NodeCursor works apart
// from this, handing out an array's elements one by one and emptying their slots.
constexpr const char* kModule = "IORegistryKZR";

// Maps a plane name to the module method that gives its root without an argument.
struct PlaneRootMethod {
  const char* plane;
  const char* method;
};

// The planes that have a root method of their own; every other plane goes through Root(plane).
const PlaneRootMethod kPlaneRootMethods[] = {
    {"IOService", "ServiceRoot"}, {"IODeviceTree", "DeviceRoot"}, {"IOUSB", "USBRoot"},
    {"IOFireWire", "FirewireRoot"}, {"IOAudio", "AudioRoot"},
};

host::ObjectRef ObjectOf(const host::Value& value) {
  return value.kind() == host::Value::Kind::kObject ? value.object() : host::ObjectRef();
}

}  // namespace

// The text is "Class: message", or the class name alone when no message came with it.
HostExceptionSeen::HostExceptionSeen(host::RaisedException raised) : text_(raised.className) {
  if (raised.message) text_ += ": " + *raised.message;
}

// The host call is made while the argument is evaluated, so its exceptions are there to take by
// now. Only the first is thrown; others taken with it are dropped.
host::Value RegistryReader::Checked(host::Value result) {
  std::vector<host::RaisedException> raised = host_.TakeExceptions();
  if (!raised.empty()) throw HostExceptionSeen(std::move(raised.front()));
  return result;
}

host::Value RegistryReader::Call(const host::ObjectRef& object, const char* method, const std::vector<host::Value>& arguments) {
  return Checked(host_.CallMethod(object, method, arguments));
}

host::ObjectRef RegistryReader::NewInstance(const char* className) {
  host::ObjectRef instance = host_.NewInstance(className);
  // There is no host::Value to pass on here, so a default one is given just to run the check.
  Checked(host::Value());
  return instance;
}

host::ObjectRef RegistryReader::PlaneRoot(const std::string& plane) {
  for (const PlaneRootMethod& root : kPlaneRootMethods) {
    if (plane == root.plane) return ObjectOf(Checked(host_.CallModule(kModule, root.method)));
  }
  return ObjectOf(Checked(host_.CallModule(kModule, "Root", {host::Value::Text(plane)})));
}

host::ObjectRef RegistryReader::MatchingServices(const std::string& className) {
  return ObjectOf(Checked(host_.CallModule(kModule, "MatchingServices", {host::Value::Text(className)})));
}

host::ObjectRef RegistryReader::Children(const host::ObjectRef& node) {
  return ObjectOf(Call(node, "Children"));
}

host::ObjectRef RegistryReader::Child(const host::ObjectRef& node, int32_t index) {
  return ObjectOf(Call(node, "Child", {host::Value::Integer(index)}));
}

std::optional<std::string> RegistryReader::Text(const host::ObjectRef& node, const char* property) {
  const host::Value value = Checked(host_.GetProperty(node, property));
  // No text at all is kept apart from an empty string, which StringText would not do.
  if (value.kind() != host::Value::Kind::kString) return std::nullopt;
  try {
    return value.utf8();
  } catch (const std::runtime_error&) {
    return value.text();
  }
}

// A property of another kind gives 0, which the caller cannot tell from a real 0.
int32_t RegistryReader::Integer(const host::ObjectRef& node, const char* property) {
  const host::Value value = Checked(host_.GetProperty(node, property));
  return value.kind() == host::Value::Kind::kInteger ? value.integer() : 0;
}

ReceivedValue RegistryReader::Properties(const host::ObjectRef& node) {
  return ReceiveValue(host_, Call(node, "Properties"));
}

ReceivedValue RegistryReader::PerformanceStatistics() {
  return ReceiveValue(host_, Checked(host_.CallModule(kModule, "PerformanceStatistics")));
}

// Takes references to all elements at once; a null array leaves the cursor empty.
NodeCursor::NodeCursor(host::Host& host, host::ObjectRef array) : host_(&host), array_(std::move(array)) {
  if (array_) elements_ = host.ArrayElements(array_);
}

// Indexes without a bound check, so an element must be left when this is called. The reference is
// moved out and the array's slot set to nil, so that neither the cursor nor the array keeps the
// node alive once the caller drops it. A nil element needs no clearing but still advances the
// cursor.
host::ObjectRef NodeCursor::Next() {
  host::ObjectRef element = std::move(elements_[next_]);
  if (element) host_->SetArrayElement(array_, static_cast<int32_t>(next_), host::ObjectRef());
  ++next_;
  return element;
}

}  // namespace kzr::ioreg
