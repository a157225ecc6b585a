// What host code does with the plug-in's members, for the browser: the root of a plane, the
// matching services, a node's children and its properties, each through the module
// "IORegistryKZR" and the class "IORegistryNodeKZR" by declaration. A host exception raised by
// a call ends the command: the call throws HostExceptionSeen.
#ifndef KZR_TOOLS_KZR_IOREG_READER_REGISTRY_READER_H
#define KZR_TOOLS_KZR_IOREG_READER_REGISTRY_READER_H

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "api/host.h"
#include "reader/received_value.h"

namespace kzr::ioreg {

// The first host exception that a member call raised, as host code sees it.
class HostExceptionSeen : public std::exception {
 public:
  explicit HostExceptionSeen(host::RaisedException raised);
  const char* what() const noexcept override { return text_.c_str(); }  // "Class: message"

 private:
  std::string text_;
};

class RegistryReader {
 public:
  explicit RegistryReader(host::Host& host) : host_(host) {}

  host::Host& host() const { return host_; }

  // Any member of an object by its declared name, as host code calls it (objects of the host's own
  // classes and sibling wrappers too); an object or string result is the caller's.
  host::Value Call(const host::ObjectRef& object, const char* method, const std::vector<host::Value>& arguments = {});
  // A new instance of the class, which the caller owns; nil when the host has no such class.
  host::ObjectRef NewInstance(const char* className);

  // Each returns a reference the caller owns, nil when the member gives nil.
  host::ObjectRef PlaneRoot(const std::string& plane);  // ServiceRoot for IOService, ..., else Root(plane)
  host::ObjectRef MatchingServices(const std::string& className);
  host::ObjectRef Children(const host::ObjectRef& node);
  host::ObjectRef Child(const host::ObjectRef& node, int32_t index);

  // A String property as UTF-8 (its bytes as stored when they do not convert), none for nil.
  std::optional<std::string> Text(const host::ObjectRef& node, const char* property);
  // An Integer property.
  int32_t Integer(const host::ObjectRef& node, const char* property);
  // The node's Properties, as read from the Dictionary host code receives (nil when it gets nil).
  ReceivedValue Properties(const host::ObjectRef& node);
  // The module's PerformanceStatistics, read the same way.
  ReceivedValue PerformanceStatistics();

 private:
  host::Value Checked(host::Value result);

  host::Host& host_;
};

// Hands out the elements of a host array of nodes front to back. Each element handed out is
// replaced by nil in the array (as host code would write `array(i) = nil`), so that the array,
// and the node that keeps it as its children or parents, holds no node the caller is done with.
class NodeCursor {
 public:
  // A nil array has no elements.
  NodeCursor(host::Host& host, host::ObjectRef array);

  bool Done() const { return next_ == elements_.size(); }
  bool NextIsLast() const { return next_ + 1 == elements_.size(); }
  // Returns the next element, which the caller now owns (nil where the array holds nil).
  host::ObjectRef Next();

 private:
  host::Host* host_;
  host::ObjectRef array_;
  std::vector<host::ObjectRef> elements_;
  size_t next_ = 0;
};

}  // namespace kzr::ioreg

#endif
