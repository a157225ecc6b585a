// The one active host state.
#include "host_state.h"

namespace kzr::host {
namespace {

HostState* gActiveState = nullptr;

}  // namespace

HostState* ActiveHostState() { return gActiveState; }

void SetActiveHostState(HostState* state) { gActiveState = state; }

double ActiveHostVersion() {
  return gActiveState != nullptr && gActiveState->config.version ? *gActiveState->config.version : 0.0;
}

bool BuiltStringsEndInZero() { return gActiveState != nullptr && gActiveState->config.builtStringsEndInZero; }

std::shared_ptr<HostClass> FindHostClass(const char* name) {
  if (gActiveState == nullptr || name == nullptr) return nullptr;
  auto found = gActiveState->classes.find(name);
  return found != gActiveState->classes.end() ? found->second : nullptr;
}

}  // namespace kzr::host
