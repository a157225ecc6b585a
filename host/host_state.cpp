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

const std::shared_ptr<HostClass>& FindHostClass(const char* name) {
  static const std::shared_ptr<HostClass> none;
  if (gActiveState == nullptr || name == nullptr) return none;
  auto found = gActiveState->classes.find(std::string_view(name));
  return found != gActiveState->classes.end() ? found->second : none;
}

}  // namespace kzr::host
