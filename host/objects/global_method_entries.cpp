// "REALLoadGlobalMethod": the host's global method whose declaration has the signature asked
// for (names of parameters aside), or null. Only global methods (no module named) exist; a
// method the configuration names among its missing methods is not found.
#include <optional>

#include "calls/declaration.h"
#include "entries/entry_tables.h"
#include "folderitems/true_folder_item.h"

namespace kzr::host {
namespace {

struct GlobalMethod {
  const char* declaration;
  void* function;  // cdecl
};

const GlobalMethod kGlobalMethods[] = {
    {kGetTrueFolderItemDeclaration, reinterpret_cast<void*>(&GetTrueFolderItemMethod)},
};

void* LoadGlobalMethodEntry(const char* module, const char* declaration) {
  HostState* state = ActiveHostState();
  if (EnterCall("REALLoadGlobalMethod") || state == nullptr || module != nullptr) return nullptr;
  std::optional<Declaration> wanted = ParseDeclaration(declaration != nullptr ? declaration : "");
  if (!wanted) return nullptr;
  for (const GlobalMethod& method : kGlobalMethods) {
    std::optional<Declaration> offered = ParseDeclaration(method.declaration);
    if (!offered || !SameSignature(*offered, *wanted)) continue;
    return state->config.missingMethods.count(offered->name) != 0 ? nullptr : method.function;
  }
  return nullptr;
}

}  // namespace

const EntryPoint kGlobalMethodEntryPoints[] = {
    {"REALLoadGlobalMethod", reinterpret_cast<void*>(&LoadGlobalMethodEntry)},
};
const size_t kGlobalMethodEntryPointCount = sizeof kGlobalMethodEntryPoints / sizeof kGlobalMethodEntryPoints[0];

}  // namespace kzr::host
