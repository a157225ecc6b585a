// Telling a mistyped plane name from a plane of its own: letter case and edit distance against
// the planes that no "PLANE=" named; the list of planes that such lines give.
#include "loading/plane_name_check.h"

#include <IOKitStandIn.h>

#include <algorithm>
#include <set>

namespace kzr::ioreg {
namespace {

std::string Lowered(std::string text) {
  for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return text;
}

// The edit distance of the two names, ignoring letter case.
size_t Distance(const std::string& a, const std::string& b) {
  const std::string x = Lowered(a), y = Lowered(b);
  std::vector<size_t> row(y.size() + 1);
  for (size_t j = 0; j <= y.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= x.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= y.size(); ++j) {
      const size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (x[i - 1] == y[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[y.size()];
}

constexpr size_t kTypoDistance = 2;

}  // namespace

std::string NoPlaneLine(const std::string& plane, const std::string& where, const std::vector<std::string>& planes) {
  std::string list;
  for (const std::string& known : planes) list += (list.empty() ? "" : ", ") + known;
  return "no plane \"" + plane + "\"" + where + "; its planes: " + (list.empty() ? "none" : list);
}

bool CheckNamedPlanes(const std::vector<snapshot::SnapshotSource>& sources, std::ostream& err) {
  std::set<std::string> named;
  for (const snapshot::SnapshotSource& source : sources) {
    if (!source.plane.empty() && !source.planeUnlessSave) named.insert(source.plane);
  }
  std::vector<std::string> known;
  for (const std::string& plane : iokit::PlaneNames()) {
    if (!named.count(plane)) known.push_back(plane);
  }
  for (const snapshot::SnapshotSource& source : sources) {
    if (source.plane.empty() || source.planeUnlessSave) continue;
    for (const std::string& plane : known) {
      if (Distance(source.plane, plane) > kTypoDistance) continue;
      err << "kzr-ioreg: " << NoPlaneLine(source.plane, " (" + source.plane + "=" + source.path + ") in I/O Kit", known) << "\n";
      return false;
    }
  }
  return true;
}

}  // namespace kzr::ioreg
