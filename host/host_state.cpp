// The one active host state, and the books the stand-ins keep for it.
#include "host_state.h"

#include <CFStandIn.h>

#include "lean_books.h"

namespace kzr::host {
namespace {

HostState* gActiveState = nullptr;

// The finders return references, so a miss needs a null pointer that outlives the call; a
// temporary would dangle.
const std::shared_ptr<HostClass>& NoClass() {
  static const std::shared_ptr<HostClass> none;
  return none;
}

}  // namespace

HostState* ActiveHostState() { return gActiveState; }

bool gLeanBooks = false;

void SetActiveHostState(HostState* state) {
  gActiveState = state;
  // Copied here once: a later change to config.books has no effect until the state is set again.
  gLeanBooks = state != nullptr && state->config.books == Bookkeeping::kLean;
  cf::SetLeanBooks(gLeanBooks);
}

double ActiveHostVersion() {
  return gActiveState != nullptr && gActiveState->config.version ? *gActiveState->config.version : 0.0;
}

bool BuiltStringsEndInZero() { return gActiveState != nullptr && gActiveState->config.builtStringsEndInZero; }

const std::shared_ptr<HostClass>& FindHostClassNamed(std::string_view name) {
  if (gActiveState == nullptr) return NoClass();
  auto found = gActiveState->classes.find(name);
  return found == gActiveState->classes.end() ? NoClass() : found->second;
}

const std::shared_ptr<HostClass>& FindHostClass(const char* name) {
  if (gActiveState == nullptr || name == nullptr) return NoClass();
  auto& byAddress = gActiveState->classByNameAddress;
  const auto* const* known = byAddress.Find(name);
  // The text is compared because a reused buffer can hold "FolderItem" on one call and
  // "RuntimeException" on the next at the same address.
  if (known != nullptr && (*known)->first == name) return (*known)->second;
  auto found = gActiveState->classes.find(std::string_view(name));
  // Misses are not remembered, so a class added later is still found.
  if (found == gActiveState->classes.end()) return NoClass();
  if (auto** stale = byAddress.Find(name)) {
    *stale = &*found;
  } else {
    // The 257th distinct address empties the table and becomes its only entry; forgotten names
    // just cost another search by text.
    if (byAddress.size() >= kMostClassNameAddresses) byAddress.Clear();
    byAddress.Insert(name, &*found);
  }
  return found->second;
}

}  // namespace kzr::host
