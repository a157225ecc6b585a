// Turning the stand-ins' quarantines off.
#include "support/free_at_once.h"

#include <CFStandIn.h>

#include "objects/object_books.h"
#include "strings/host_string.h"

namespace kzr::bench {

void FreeAtOnceAsTheRealPlatformDoes() {
  cf::SetQuarantineLimit(0);
  host::SetObjectQuarantineLimit(0);
  host::SetStringQuarantineLimit(0);
}

}  // namespace kzr::bench
