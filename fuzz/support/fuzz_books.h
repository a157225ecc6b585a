// The books that every fuzz input must leave as it found them (host objects, host strings and
// string-data records, I/O Kit handles, CF objects) and the misuse that the host, its strings,
// the I/O Kit stand-in and the CF stand-in report. A target aborts as soon as they disagree, so
// that libFuzzer keeps the input that made them disagree.
#ifndef KZR_FUZZ_SUPPORT_FUZZ_BOOKS_H
#define KZR_FUZZ_SUPPORT_FUZZ_BOOKS_H

#include <cstddef>
#include <string>

namespace kzr::fuzz {

struct BookCounts {
  size_t hostObjects = 0;
  size_t hostStrings = 0;
  size_t hostStringData = 0;  // string-data records not handed back
  size_t ioHandles = 0;
  size_t cfObjects = 0;

  bool operator==(const BookCounts&) const = default;
};

BookCounts CurrentBookCounts();

// Frees CF objects and host objects at once instead of keeping them in the stand-ins'
// quarantines, so that an input's frees balance its allocations (libFuzzer runs its slow leak
// check whenever they do not) and memory stays flat. A late release is still caught: ASan keeps
// freed memory out of reuse, and the stand-ins report a release of what is no object.
void KeepMemoryFlat();

// Forgets every misuse reported so far, so that what follows is judged alone.
void ClearMisuseReports();

// Prints `what` and `trace` (what the input did) to stderr and aborts.
[[noreturn]] void FailInput(const std::string& what, const std::string& trace);

// Aborts through FailInput, listing the reports, when any misuse was reported since the last clear.
void AbortOnMisuse(const std::string& trace);

// Aborts through FailInput, with both counts, when the books differ from `start`.
void AbortUnlessBalanced(const BookCounts& start, const std::string& trace);

}  // namespace kzr::fuzz

#endif
