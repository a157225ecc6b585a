// MisuseBook: how a stand-in keeps its misuse reports. Every misuse is counted; the first 1,000
// are kept as lines ("<caller>: <address> <what>"), so that a run that misuses the same thing in a
// loop neither grows without bound nor hides how often it happened.
#ifndef KZR_STANDIN_MISUSE_BOOK_H
#define KZR_STANDIN_MISUSE_BOOK_H

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace kzr::standin {

class MisuseBook {
 public:
  // Books one misuse of `caller` about what lies at `address`.
  void Report(const char* caller, const void* address, const char* what) {
    ++count_;
    if (reports_.size() >= kKeptReports) return;
    char line[256];
    std::snprintf(line, sizeof line, "%s: %p %s", caller != nullptr ? caller : "?", address, what != nullptr ? what : "");
    reports_.emplace_back(line);
  }

  size_t Count() const { return count_; }
  const std::vector<std::string>& Reports() const { return reports_; }
  void Clear() {
    count_ = 0;
    reports_.clear();
  }

 private:
  static constexpr size_t kKeptReports = 1000;
  size_t count_ = 0;
  std::vector<std::string> reports_;
};

}  // namespace kzr::standin

#endif
