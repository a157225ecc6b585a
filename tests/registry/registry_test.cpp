// The fixture and host-code helpers of registry_test.h.
#include "registry/registry_test.h"

namespace registry_test {

// Builds a new registry before the shared fixture's own set-up runs, and turns what the host
// returns into plain C++ values for the tests. Nil stays visible on the way: it becomes an empty
// ObjectRef for a node and nullopt for a list or a string. Children goes through NodeList to
// ArrayResult, where an array object is unpacked into its elements.
void RegistryTest::SetUp() {
  registry_ = std::make_unique<SmallRegistry>();
  kzr::BalancedBooksTest::SetUp();
}

ObjectRef ModuleNode(Host& host, const char* method, const std::vector<Value>& arguments) {
  Value result = host.CallModule("IORegistryKZR", method, arguments);
  return result.IsNil() ? ObjectRef() : result.object();
}

std::optional<std::vector<ObjectRef>> ArrayResult(Host& host, const Value& result) {
  if (result.IsNil()) return std::nullopt;
  return host.ArrayElements(result.object());
}

std::optional<std::vector<ObjectRef>> NodeList(Host& host, const ObjectRef& node, const char* method) {
  return ArrayResult(host, host.CallMethod(node, method));
}

int ListLength(const std::optional<std::vector<ObjectRef>>& list) {
  return list ? static_cast<int>(list->size()) : -1;
}

// EXPECT_TRUE records a failure but does not stop the test, so nil must still yield something
// usable: the caller gets an empty vector.
std::vector<ObjectRef> Children(Host& host, const ObjectRef& node) {
  std::optional<std::vector<ObjectRef>> children = NodeList(host, node, "Children");
  EXPECT_TRUE(children.has_value()) << "Children gave nil";
  return children.value_or(std::vector<ObjectRef>());
}

std::optional<std::string> StringProperty(Host& host, const ObjectRef& node, const char* property) {
  Value value = host.GetProperty(node, property);
  if (value.IsNil()) return std::nullopt;
  return value.text();
}

int32_t IntegerProperty(Host& host, const ObjectRef& node, const char* property) {
  return host.GetProperty(node, property).integer();
}

std::vector<std::string> Names(Host& host, const std::vector<ObjectRef>& nodes) {
  std::vector<std::string> names;
  for (const ObjectRef& node : nodes) {
    // The node is tested first, so that the host is not asked for the Name of an empty reference.
    names.push_back(node ? StringProperty(host, node, "Name").value_or("<nil>") : "<nil>");
  }
  return names;
}

}  // namespace registry_test
