// Reading the books of the host, the I/O Kit stand-in and the CF stand-in (and the misuse of the
// File Manager stand-in), and aborting when an input left them out of balance or provoked misuse.
#include "support/fuzz_books.h"

#include <CFStandIn.h>
#include <FileManagerStandIn.h>
#include <IOKitStandIn.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "misuse.h"
#include "objects/object_books.h"
#include "strings/host_string.h"

namespace kzr::fuzz {
namespace {

std::string Counts(const BookCounts& books) {
  return "host objects " + std::to_string(books.hostObjects) + ", host strings " + std::to_string(books.hostStrings) +
         ", string data " + std::to_string(books.hostStringData) + ", I/O Kit handles " +
         std::to_string(books.ioHandles) + ", CF objects " + std::to_string(books.cfObjects);
}

// The reports of one side as lines under its name; empty when it reported nothing.
std::string Reports(const char* who, size_t count, const std::vector<std::string>& reports) {
  if (count == 0) return "";
  std::string text = std::string(who) + " reported " + std::to_string(count) + " misuse:\n";
  for (const std::string& line : reports) text += "  " + line + "\n";
  return text;
}

}  // namespace

BookCounts CurrentBookCounts() {
  // The order must follow the fields of BookCounts: all are size_t, so two swapped counts would
  // still compile and only mislabel the report.
  return BookCounts{host::LiveObjectCount(), host::LiveStringCount(), host::OutstandingStringDataCount(),
                    iokit::OpenHandleCount(), cf::LiveObjectCount()};
}

void KeepMemoryFlat() {
  cf::SetQuarantineLimit(0);
  host::SetObjectQuarantineLimit(0);
  host::SetStringQuarantineLimit(0);
}

void ClearMisuseReports() {
  host::ClearHostMisuseReports();
  host::ClearStringMisuseReports();
  iokit::ClearMisuseReports();
  cf::ClearMisuseReports();
  fm::ClearMisuseReports();
}

void FailInput(const std::string& what, const std::string& trace) {
  std::fprintf(stderr, "\n==== books or rules broken ====\n%s\n---- what the input did ----\n%s\n", what.c_str(),
               trace.c_str());
  // abort does not promise to flush buffered streams, but stderr is unbuffered, so the message is
  // out by now.
  std::abort();
}

void AbortOnMisuse(const std::string& trace) {
  const std::string reports = Reports("the host", host::HostMisuseCount(), host::HostMisuseReports()) +
                              Reports("the host's strings", host::StringMisuseCount(), host::StringMisuseReports()) +
                              Reports("the I/O Kit stand-in", iokit::MisuseCount(), iokit::MisuseReports()) +
                              Reports("the CF stand-in", cf::MisuseCount(), cf::MisuseReports()) +
                              Reports("the File Manager stand-in", fm::MisuseCount(), fm::MisuseReports());
  if (!reports.empty()) FailInput(reports, trace);
}

void AbortUnlessBalanced(const BookCounts& start, const std::string& trace) {
  const BookCounts now = CurrentBookCounts();
  if (now == start) return;
  FailInput("books out of balance\n  at the start: " + Counts(start) + "\n  at the end:   " + Counts(now), trace);
}

}  // namespace kzr::fuzz
