// The fixture of the node and module tests, on the shared books: the small registry is built
// before the books are opened, and host code's view of nodes (module roots, children, string
// and integer properties) is wrapped in a few helpers so that tests read like host code.
#ifndef KZR_TESTS_REGISTRY_REGISTRY_TEST_H
#define KZR_TESTS_REGISTRY_REGISTRY_TEST_H

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/host.h"
#include "registry/small_registry.h"
#include "support/balanced_books.h"
#include "support/host_value_text.h"

namespace registry_test {

using kzr::host::Host;
using kzr::host::ObjectRef;
using kzr::host::Value;

class RegistryTest : public kzr::BalancedBooksTest {
 protected:
  void SetUp() override;
  const SmallRegistry& registry() const { return *registry_; }

 private:
  std::unique_ptr<SmallRegistry> registry_;
};

// A module method of IORegistryKZR that gives a node (nil when it gives none).
ObjectRef ModuleNode(Host& host, const char* method, const std::vector<Value>& arguments = {});
// The elements of an array result; nullopt when the result is nil.
std::optional<std::vector<ObjectRef>> ArrayResult(Host& host, const Value& result);
// Children or Parents of a node, as host code gets them (nullopt: nil).
std::optional<std::vector<ObjectRef>> NodeList(Host& host, const ObjectRef& node, const char* method);
// The number of elements of a list result, -1 for nil.
int ListLength(const std::optional<std::vector<ObjectRef>>& list);
// The node's children; fails the test when the list is nil.
std::vector<ObjectRef> Children(Host& host, const ObjectRef& node);
// A String property (nullopt: nil) and an Integer property of a node.
std::optional<std::string> StringProperty(Host& host, const ObjectRef& node, const char* property);
int32_t IntegerProperty(Host& host, const ObjectRef& node, const char* property);
// The Name of each node, "<nil>" for a nil node or name.
std::vector<std::string> Names(Host& host, const std::vector<ObjectRef>& nodes);
// The exceptions host code saw since the last call, each as "Class: message".
using kzr::TakeExceptions;

}  // namespace registry_test

#endif
