// "REALGetRBVersion": the version the active host reports (present only when one is configured).
#include "entries/entry_tables.h"

namespace kzr::host {
namespace {

double GetRBVersionEntry() {
  if (EnterCall("REALGetRBVersion")) return 0.0;
  return ActiveHostVersion();
}

}  // namespace

const EntryPoint kVersionEntryPoints[] = {
    {"REALGetRBVersion", reinterpret_cast<void*>(&GetRBVersionEntry)},
};
const size_t kVersionEntryPointCount = sizeof kVersionEntryPoints / sizeof kVersionEntryPoints[0];

}  // namespace kzr::host
