// The one error that the readers raise: what is wrong with a snapshot, without the file name,
// which the loader puts in front when it turns the error into the message it returns.
#ifndef KZR_SNAPSHOT_SNAPSHOT_ERROR_H
#define KZR_SNAPSHOT_SNAPSHOT_ERROR_H

#include <stdexcept>
#include <string>

namespace kzr::snapshot {

class SnapshotError : public std::runtime_error {
 public:
  explicit SnapshotError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace kzr::snapshot

#endif
