// "REALLoadObjectMethod": the method of an object's class whose declaration has the signature
// asked for (parameter names and default values aside), or null. Every lookup is counted on the
// object it names, found or not, so that tests see how often a plug-in asks.
#include <optional>
#include <string>

#include "calls/declaration.h"
#include "entries/entry_tables.h"
#include "objects/object_books.h"

namespace kzr::host {
namespace {

// The method of `hostClass` with the signature of `declaration` that the host has, or null.
void* FindMethod(const HostClass& hostClass, const HostState& state, const char* declaration) {
  std::optional<Declaration> wanted = ParseDeclaration(declaration);
  if (!wanted) return nullptr;
  for (const HostMethod& method : hostClass.methods) {
    std::optional<Declaration> offered = ParseDeclaration(method.declaration);
    if (!offered || !SameSignature(*offered, *wanted)) continue;
    return state.config.missingMethods.count(hostClass.name + "." + offered->name) != 0 ? nullptr : method.function;
  }
  return nullptr;
}

void* LoadObjectMethodEntry(HostObject* object, const char* declaration) {
  HostState* state = ActiveHostState();
  if (EnterCall("REALLoadObjectMethod") || state == nullptr) return nullptr;
  if (!CheckLiveObject(object, "REALLoadObjectMethod") || declaration == nullptr) return nullptr;
  ++state->methodLookups[ObjectSerial(object)];
  return FindMethod(*ClassOf(object), *state, declaration);
}

}  // namespace

const EntryPoint kMethodEntryPoints[] = {
    {"REALLoadObjectMethod", reinterpret_cast<void*>(&LoadObjectMethodEntry)},
};
const size_t kMethodEntryPointCount = sizeof kMethodEntryPoints / sizeof kMethodEntryPoints[0];

}  // namespace kzr::host
