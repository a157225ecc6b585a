// Two listings of a plane (walk/registry_listing.h) compared: the entries only in A (removed),
// only in B (added), and for the entries in both the properties that differ, member by member
// (value_comparison.h); where one snapshot is `ioreg` text, data at the text's precision
// (Precision in reader/received_value.h).
#ifndef KZR_TOOLS_KZR_IOREG_COMPARISON_LISTING_COMPARISON_H
#define KZR_TOOLS_KZR_IOREG_COMPARISON_LISTING_COMPARISON_H

#include <string>
#include <vector>

#include "comparison/value_comparison.h"
#include "walk/registry_listing.h"

namespace kzr::ioreg {

struct EntryChange {
  enum class Kind { kRemoved, kAdded, kChanged };  // changed: its properties differ
  Kind kind = Kind::kChanged;
  std::string path;
  std::vector<ValueChange> properties;  // changed: what differs, values borrowed from the listings
};

// The changes in the order of B's walk, each entry only in A placed before the next entry of B
// that follows it in A. The listings must outlive the changes.
std::vector<EntryChange> CompareListings(const std::vector<ListedEntry>& before, const std::vector<ListedEntry>& after,
                                         Precision precision);

}  // namespace kzr::ioreg

#endif
