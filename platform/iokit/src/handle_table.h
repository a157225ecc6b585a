// The handles handed out to callers: 32-bit numbers, never reused in the process, each naming a
// registry entry or an iterator, with the reference count that IOObjectRetain and IOObjectRelease
// move; and the books of misuse (released, garbage or wrong-kind handles).
#ifndef KZR_IOKIT_HANDLE_TABLE_H
#define KZR_IOKIT_HANDLE_TABLE_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace kzr::iokit {

using Handle = uint32_t;

enum class HandleKind : uint8_t { Entry, Iterator };

// A snapshot of the entries an iterator walks, and its position.
struct IteratorState {
  std::vector<uint32_t> entries;
  size_t next = 0;
};

struct HandleRecord {
  HandleKind kind;
  uint32_t generation;  // the registry generation the handle was made in
  uint32_t entry = 0;   // for entry handles
  uint32_t references = 1;
  std::unique_ptr<IteratorState> iterator;  // for iterator handles
};

class HandleTable {
 public:
  HandleTable();

  // Returns a new handle that the caller owns, or 0 when the handle numbers have run out.
  Handle Open(HandleRecord record);
  // The record of an open handle of that kind; otherwise null, reporting misuse for anything but
  // the null handle. `call` names the caller in the report.
  HandleRecord* Find(Handle handle, HandleKind kind, const char* call);
  // The same for a handle of either kind.
  HandleRecord* FindAny(Handle handle, const char* call);
  // The record of an open handle, with no report.
  const HandleRecord* Peek(Handle handle) const;
  // Drops one reference of the caller's, closing the handle at the last; false (and misuse reported
  // unless the handle is null) when the handle is not open.
  bool Release(Handle handle, const char* call);

  size_t OpenCount() const { return open_.size(); }
  size_t MisuseCount() const { return misuseCount_; }
  std::vector<std::string> MisuseReports() const { return misuseReports_; }
  void ClearMisuse();
  // Books one misuse of `handle` by `call`: "<call>: handle 0x... <what>".
  void ReportMisuse(Handle handle, const char* call, const char* what);

 private:
  std::unordered_map<Handle, HandleRecord> open_;
  Handle next_;
  size_t misuseCount_ = 0;
  std::vector<std::string> misuseReports_;
};

HandleTable& Handles();

}  // namespace kzr::iokit

#endif
