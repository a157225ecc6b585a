// "REALLoadObjectMethod": the method of an object's class whose declaration has the signature
// asked for (parameter names and default values aside), or null. Every lookup is counted on the
// object it names, found or not, so that tests see how often a plug-in asks. A text asked for
// before is answered from the class's record of answers, without reading declarations again.
#include <optional>
#include <string>

#include "calls/declaration.h"
#include "entries/entry_tables.h"
#include "objects/object_books.h"

namespace kzr::host {
namespace {

// The method of `hostClass` with the signature of `declaration`, or null.
void* FindMethod(const HostClass& hostClass, const char* declaration) {
  std::optional<Declaration> wanted = ParseDeclaration(declaration);
  if (!wanted) return nullptr;
  for (const HostMethod& method : hostClass.methods) {
    std::optional<Declaration> offered = ParseDeclaration(method.declaration);
    if (offered && SameSignature(*offered, *wanted)) return method.function;
  }
  return nullptr;
}

void* LoadObjectMethodEntry(HostObject* object, const char* declaration) {
  HostState* state = ActiveHostState();
  if (EnterCall("REALLoadObjectMethod") || state == nullptr) return nullptr;
  if (!CheckLiveObject(object, "REALLoadObjectMethod") || declaration == nullptr) return nullptr;
  ++state->methodLookups[ObjectSerial(object)];
  HostClass& hostClass = *ClassOf(object);
  const auto known = hostClass.methodsByDeclaration.find(std::string_view(declaration));
  if (known != hostClass.methodsByDeclaration.end()) return known->second;
  void* found = FindMethod(hostClass, declaration);
  hostClass.methodsByDeclaration.emplace(declaration, found);
  return found;
}

}  // namespace

const EntryPoint kMethodEntryPoints[] = {
    {"REALLoadObjectMethod", reinterpret_cast<void*>(&LoadObjectMethodEntry)},
};
const size_t kMethodEntryPointCount = sizeof kMethodEntryPoints / sizeof kMethodEntryPoints[0];

}  // namespace kzr::host
