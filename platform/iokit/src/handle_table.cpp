// Handles, their references and the misuse books.
#include "handle_table.h"

#include <standin/poison.h>

#include <cstdio>

namespace kzr::iokit {
namespace {

// Small numbers are never handles, so that an index or a count passed by mistake is caught.
constexpr Handle kFirstHandle = 0x1003;
constexpr size_t kKeptMisuseReports = 1000;

const char* KindName(HandleKind kind) {
  return kind == HandleKind::Entry ? "a registry entry" : "an iterator";
}

}  // namespace

HandleTable::HandleTable() : next_(kFirstHandle) {}

// The poison that failed calls write into their out-parameters is never handed out.
Handle HandleTable::Open(HandleRecord record) {
  if (next_ == standin::kPoisonWord) ++next_;
  if (next_ == 0) return 0;
  Handle handle = next_++;
  open_.emplace(handle, std::move(record));
  return handle;
}

HandleRecord* HandleTable::FindAny(Handle handle, const char* call) {
  auto found = open_.find(handle);
  if (found != open_.end()) return &found->second;
  if (handle == 0) return nullptr;
  if (handle == standin::kPoisonWord) {
    ReportMisuse(handle, call, "is the poison a failed call left in its out-parameter");
    return nullptr;
  }
  bool handedOut = handle >= kFirstHandle && (next_ == 0 || handle < next_);
  ReportMisuse(handle, call, handedOut ? "was released already" : "was never handed out");
  return nullptr;
}

HandleRecord* HandleTable::Find(Handle handle, HandleKind kind, const char* call) {
  HandleRecord* record = FindAny(handle, call);
  if (!record || record->kind == kind) return record;
  std::string what = std::string("is ") + KindName(record->kind) + ", not " + KindName(kind);
  ReportMisuse(handle, call, what.c_str());
  return nullptr;
}

const HandleRecord* HandleTable::Peek(Handle handle) const {
  auto found = open_.find(handle);
  return found == open_.end() ? nullptr : &found->second;
}

bool HandleTable::Release(Handle handle, const char* call) {
  HandleRecord* record = FindAny(handle, call);
  if (!record) return false;
  // Erasing destroys the record and, for an iterator, its snapshot, so `record` must not be used
  // afterwards.
  if (--record->references == 0) open_.erase(handle);
  return true;
}

void HandleTable::ClearMisuse() {
  misuseCount_ = 0;
  misuseReports_.clear();
}

void HandleTable::ReportMisuse(Handle handle, const char* call, const char* what) {
  ++misuseCount_;
  // The count goes on rising past the limit; only the texts stop, so MisuseCount can exceed the
  // number of reports.
  if (misuseReports_.size() >= kKeptMisuseReports) return;
  char text[160];
  snprintf(text, sizeof text, "%s: handle 0x%x %s", call, handle, what);
  misuseReports_.emplace_back(text);
}

HandleTable& Handles() {
  // Never destroyed, like the registry: callers may release handles while the process exits.
  static HandleTable* table = new HandleTable();
  return *table;
}

}  // namespace kzr::iokit
