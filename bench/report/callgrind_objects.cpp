// Callgrind's format as far as costs by object go: "ob=" sets the object of the functions that
// follow, names may be compressed ("ob=(3) /lib/x.so" once, then "ob=(3)"), and "cob=" may be
// where a number first gets its name. A cost line starts with a position ("12", "+3", "-1", "*").
#include "report/callgrind_objects.h"

#include <cstdlib>
#include <sstream>

namespace kzr::bench {
namespace {

// The object a "ob=" or "cob=" value names, noting a compressed name on first sight.
std::string ObjectNamed(const std::string& value, std::map<std::string, std::string>& names) {
  if (value.empty() || value[0] != '(') return value;
  const size_t close = value.find(')');
  if (close == std::string::npos) return value;
  const std::string id = value.substr(1, close - 1);
  const std::string name = close + 2 <= value.size() ? value.substr(close + 2) : std::string();
  if (!name.empty()) names[id] = name;
  return names[id];
}

bool IsCostLine(const std::string& line) {
  const char first = line.empty() ? '\0' : line[0];
  return (first >= '0' && first <= '9') || first == '+' || first == '-' || first == '*';
}

// The first event's count on a cost line (the position comes first).
uint64_t FirstEvent(const std::string& line) {
  std::istringstream fields(line);
  std::string position;
  uint64_t cost = 0;
  fields >> position >> cost;
  return cost;
}

}  // namespace

std::map<std::string, uint64_t> InstructionsByObject(std::istream& callgrindOutput) {
  std::map<std::string, uint64_t> byObject;
  std::map<std::string, std::string> names;
  std::string object;
  bool calleeCost = false;
  for (std::string line; std::getline(callgrindOutput, line);) {
    if (line.rfind("ob=", 0) == 0) {
      object = ObjectNamed(line.substr(3), names);
    } else if (line.rfind("cob=", 0) == 0) {
      ObjectNamed(line.substr(4), names);
    } else if (line.rfind("calls=", 0) == 0) {
      calleeCost = true;
    } else if (IsCostLine(line)) {
      if (!calleeCost) byObject[object] += FirstEvent(line);
      calleeCost = false;
    }
  }
  return byObject;
}

}  // namespace kzr::bench
