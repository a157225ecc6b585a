// One page with no access rights, for the whole process.
#include "objects/decoy_page.h"

#include <sys/mman.h>

#include <cstdint>

namespace kzr::host {

uint32_t DecoyPageAddress() {
  static void* const decoy = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(decoy));
}

}  // namespace kzr::host
