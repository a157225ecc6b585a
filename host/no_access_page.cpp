// The page, mapped without access rights and never unmapped.
#include "no_access_page.h"

#include <sys/mman.h>

namespace kzr::host {

char* NoAccessPage() {
  static char* const page =
      static_cast<char*>(mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
  return page;
}

}  // namespace kzr::host
