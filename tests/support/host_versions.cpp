// Printing a host version in test output.
#include "support/host_versions.h"

#include <ostream>

namespace kzr {

void PrintTo(const HostVersion& version, std::ostream* out) {
  if (version.version) {
    *out << "host " << *version.version;
  } else {
    *out << "host without a version";
  }
}

}  // namespace kzr
