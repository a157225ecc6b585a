// "REALLoadObjectMethod" and "REALLoadGlobalMethod": the method of an object's class, or the
// global method, whose declaration is the one asked for as the host compares declaration texts
// (parameter names and default values included; case and blanks between words aside), or null. Every object-method lookup is counted on the object it names, found or
// not, so that tests see how often a plug-in asks. Only global methods outside any module exist.
// A declaration asked of a class before is answered from the class's record of answers, without
// reading declarations again.
#include <optional>
#include <string>
#include <vector>

#include "calls/declaration.h"
#include "misuse.h"
#include "entries/entry_tables.h"
#include "folderitems/true_folder_item.h"
#include "objects/object_books.h"

namespace kzr::host {
namespace {

const std::vector<HostMethod> kGlobalMethods = {
    {kGetTrueFolderItemDeclaration, "GetTrueFolderItem", reinterpret_cast<void*>(&GetTrueFolderItemMethod)},
};

// The method among `methods` declared as `declaration` that the host has, or null; the
// configuration names missing methods as `prefix` followed by the method's name.
void* FindMethod(const std::vector<HostMethod>& methods, const std::string& prefix, const HostState& state,
                 const char* declaration) {
  std::optional<Declaration> wanted = ParseDeclaration(declaration);
  if (!wanted) return nullptr;
  for (const HostMethod& method : methods) {
    std::optional<Declaration> offered = ParseDeclaration(method.declaration);
    if (!offered || !SameDeclaration(*offered, *wanted)) continue;
    return state.config.missingMethods.count(prefix + offered->name) != 0 ? nullptr : method.function;
  }
  return nullptr;
}

void* LoadObjectMethodEntry(HostObject* object, const char* declaration) {
  HostState* state = ActiveHostState();
  if (EnterCall("REALLoadObjectMethod") || state == nullptr) return nullptr;
  if (RefusedNil(object, "REALLoadObjectMethod", "an object") || !CheckLiveObject(object, "REALLoadObjectMethod") ||
      RefusedNil(declaration, "REALLoadObjectMethod", "a declaration")) {
    return nullptr;
  }
  ++state->methodLookups[ObjectSerial(object)];
  HostClass& hostClass = *ClassOf(object);
  const auto known = hostClass.methodsByDeclaration.find(std::string_view(declaration));
  if (known != hostClass.methodsByDeclaration.end()) return known->second;
  void* found = FindMethod(hostClass.methods, hostClass.name + ".", *state, declaration);
  hostClass.methodsByDeclaration.emplace(declaration, found);
  return found;
}

void* LoadGlobalMethodEntry(const char* module, const char* declaration) {
  HostState* state = ActiveHostState();
  if (EnterCall("REALLoadGlobalMethod") || state == nullptr || module != nullptr ||
      RefusedNil(declaration, "REALLoadGlobalMethod", "a declaration")) {
    return nullptr;
  }
  return FindMethod(kGlobalMethods, "", *state, declaration);
}

}  // namespace

const EntryPoint kMethodEntryPoints[] = {
    {"REALLoadObjectMethod", reinterpret_cast<void*>(&LoadObjectMethodEntry)},
    {"REALLoadGlobalMethod", reinterpret_cast<void*>(&LoadGlobalMethodEntry)},
};
const size_t kMethodEntryPointCount = sizeof kMethodEntryPoints / sizeof kMethodEntryPoints[0];

}  // namespace kzr::host
