// The neutral in-memory model of a registry snapshot: entries with their ID, class chain,
// default name, busy state, retain count and properties, and their place in each plane (name,
// location, ordered children). Readers fill it, checks validate it, the installer consumes it.
#ifndef KZR_SNAPSHOT_REGISTRY_MODEL_H
#define KZR_SNAPSHOT_REGISTRY_MODEL_H

#include <snapshot/property_value.h>

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace kzr::snapshot {

using EntryIndex = uint32_t;
using PlaneIndex = uint16_t;
using ClassChainIndex = uint32_t;

// An entry's properties as a text dump shows them at one place, where they differ from the
// entry's own: the dictionary and its values shown in a form of their own (as ModelEntry keeps them).
struct ShownProperties {
  PropertyValue properties;  // always a dictionary
  std::vector<std::pair<std::string, std::string>> shownValues;
  bool operator==(const ShownProperties&) const = default;
};

// Where a text dump ends among the lines of an entry whose line it shows whole (it shows nothing
// after them): how far it shows them, and the drawing alone of a line after them that the file
// ends inside (which line that begins cannot be told).
struct DumpEnd {
  enum Shown : uint8_t {
    kLine,        // the entry line alone, in a dump that shows properties ("{" never came)
    kProperties,  // "{" and the properties up to the cut, no "}"
    kBlock,       // up to "}", not the line of drawing after it
    kAll,         // every line of the entry
  };
  Shown shown = kAll;
  // kProperties: what the dump shows of the property line it ends inside, after its drawing (a
  // text over several lines with its line ends), empty where it ends at a line end. The
  // properties are then those whose lines are whole and, where this shows a key, last that one
  // as a line that ioreg clipped there ("$" added).
  std::string propertyLine;
  // The line of drawing alone that the file ends inside: what it shows beyond the guides of the
  // entry's ancestors (those of its entry line), or how many columns of them it lacks.
  bool endsInDrawing = false;
  std::string drawing;
  size_t guidesLacking = 0;
};

// One place where a text dump of the plane shows the entry. ioreg prints an entry under each of
// its parents, reading it anew each time (its retain count and live values differ between the
// places), and an entry's subtree below each of its places.
struct Showing {
  EntryIndex parent = 0;        // the entry it stands below (the plane's root: itself)
  uint32_t parentShowing = 0;   // below which of the parent's showings
  // The entry line after "+-o ", exactly as printed; where the file ends inside the line
  // (`cutOff`: the dump shows nothing more of the entry), all that it shows after the drawing.
  std::string line;
  bool cutOff = false;
  // The drawing of a tree that ends here shows a later sibling, or children (which a dump cut
  // off never shows).
  bool laterSiblingDrawn = false;
  bool childrenDrawn = false;
  std::optional<ShownProperties> properties;  // where they differ from the entry's own
  std::optional<DumpEnd> end;  // where the dump ends among the entry's lines, if it ends there
};

// The entry's place in one plane. A plane name or location is kept only where it differs from
// the default (the entry's default name, no location).
struct PlanePlace {
  PlaneIndex plane = 0;
  bool hasName = false;
  std::string name;
  std::string location;
  std::vector<EntryIndex> children;  // in registry order
  // How a text dump of the plane shows the entry, in the order of the dump; empty where the
  // plane comes from another form. The entry's own values are those of its first showing.
  std::vector<Showing> showings;
};

// The IOService state bits that ioreg's entry line shows as "registered", "matched", "active".
inline constexpr uint64_t kServiceInactiveState = 1;
inline constexpr uint64_t kServiceRegisteredState = 2;
inline constexpr uint64_t kServiceMatchedState = 4;

// What ioreg's entry line shows beyond the name, class and retain count, as far as the snapshot
// tells it: an explorer's save holds no registry IDs (its entry tags are not) and no busy times,
// 10.5's text prints no id and no time, an entry of no IOService class has no state.
struct EntryStatus {
  bool idKnown = false;                  // ModelEntry::id is the registry's own
  std::optional<uint64_t> serviceState;  // the state bits above (and others ioreg -a keeps)
  std::optional<uint64_t> busyTimeNs;    // the accumulated busy time, in nanoseconds
  bool operator==(const EntryStatus&) const = default;
};

struct ModelEntry {
  uint64_t id = 0;                  // 0 until the snapshot gives one or the model assigns one
  ClassChainIndex classChain = 0;   // into RegistryModel::classChains
  std::string name;                 // the default name
  uint32_t busyState = 0;
  uint32_t retainCount = 1;
  EntryStatus status;
  PropertyValue properties;         // always a dictionary
  // Properties whose value a text dump shows in a form the registry's value does not give back
  // (a line clipped at ioreg's width, data edited by hand, a value the grammar cannot read, text
  // not in UTF-8): the key and the value's text as shown, its bytes as the dump has them.
  std::vector<std::pair<std::string, std::string>> shownValues;
  std::vector<PlanePlace> places;   // at most one per plane
};

struct RegistryModel {
  std::vector<ModelEntry> entries;
  EntryIndex root = 0;
  std::vector<std::string> planes;
  std::vector<std::vector<std::string>> classChains;  // most derived class first

  // The plane's index, registering the plane on first use.
  PlaneIndex PlaneNamed(const std::string& plane);
  // The index of an equal chain, adding it on first use.
  ClassChainIndex InternClassChain(std::vector<std::string> chainMostDerivedFirst);
  // The entry's place in `plane`, made empty on first use.
  PlanePlace& PlaceOf(EntryIndex entry, PlaneIndex plane);
  // The entry's place in `plane`, or null.
  const PlanePlace* FindPlace(EntryIndex entry, PlaneIndex plane) const;
  // Which showing of `entry` in `plane` stands below the `parentShowing`th showing of `parent`, if any.
  std::optional<uint32_t> ShowingBelow(EntryIndex entry, PlaneIndex plane, EntryIndex parent, uint32_t parentShowing) const;
  // The entry's name in `plane` (its default name where the plane gives none).
  const std::string& NameInPlane(EntryIndex entry, PlaneIndex plane) const;
  const std::string& ClassOf(EntryIndex entry) const { return classChains[entries[entry].classChain].front(); }

 private:
  std::unordered_map<std::string, ClassChainIndex> chainIndex_;
};

}  // namespace kzr::snapshot

#endif
