// Comparing two listings of a plane entry by entry.
#include "comparison/listing_comparison.h"

#include <algorithm>
#include <unordered_map>

namespace kzr::ioreg {

// Hash maps of path to index find each entry's counterpart, while one cursor over `before` slots
// the removals in among B's entries.
std::vector<EntryChange> CompareListings(const std::vector<ListedEntry>& before, const std::vector<ListedEntry>& after,
                                         Precision precision) {
  std::unordered_map<std::string, size_t> inBefore, inAfter;
  // emplace keeps the first index when a path repeats, so later duplicates are compared against
  // that first entry.
  for (size_t i = 0; i < before.size(); ++i) inBefore.emplace(before[i].path, i);
  for (size_t i = 0; i < after.size(); ++i) inAfter.emplace(after[i].path, i);
  std::vector<EntryChange> changes;
  size_t nextBefore = 0;
  const auto removedUpTo = [&](size_t end) {
    for (; nextBefore < end; ++nextBefore) {
      if (!inAfter.count(before[nextBefore].path)) changes.push_back({EntryChange::Kind::kRemoved, before[nextBefore].path, {}});
    }
  };
  for (const ListedEntry& entry : after) {
    const auto found = inBefore.find(entry.path);
    if (found == inBefore.end()) {
      changes.push_back({EntryChange::Kind::kAdded, entry.path, {}});
      continue;
    }
    removedUpTo(found->second);
    // The cursor never moves back when B reorders entries: with A = a, r, b and B = b, a, meeting
    // b reports r and sets 3; falling back to 1 at a would report r twice.
    nextBefore = std::max(nextBefore, found->second + 1);
    std::vector<ValueChange> properties = CompareProperties(before[found->second].properties, entry.properties, precision);
    if (!properties.empty()) changes.push_back({EntryChange::Kind::kChanged, entry.path, std::move(properties)});
  }
  // Reports removals after the last shared entry, or all of `before` when `after` is empty.
  removedUpTo(before.size());
  return changes;
}

}  // namespace kzr::ioreg
