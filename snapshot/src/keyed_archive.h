// Reading a keyed archive (the "$archiver"/"$objects"/"$top" layout) from a binary property
// list: archived objects are named by their UID, the index into "$objects"; dictionaries are
// stored as "NS.keys" and "NS.objects", arrays as "NS.objects". UID 0 is the archive's nil.
#ifndef KZR_SNAPSHOT_KEYED_ARCHIVE_H
#define KZR_SNAPSHOT_KEYED_ARCHIVE_H

#include "binary_plist.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kzr::snapshot {

using ArchiveUid = uint64_t;

// An archived dictionary's keys and objects, two equally long lists of UID references.
struct ArchivedDictionary {
  BinaryObject keys;
  BinaryObject objects;
};

class KeyedArchive {
 public:
  // True when the top of `plist` is a dictionary with an "$archiver" member.
  static bool Recognises(const BinaryPlist& plist);
  // Checks "$archiver", "$objects" and "$top"; raises SnapshotError.
  explicit KeyedArchive(const BinaryPlist& plist);

  const BinaryPlist& Plist() const { return plist_; }
  uint64_t ObjectCount() const { return objects_.count; }
  // The value that "$top" holds under `key`.
  ObjectRef TopValue(std::string_view key) const;

  // The UID that the value `ref` holds; raises unless it is a UID within "$objects".
  ArchiveUid UidAt(ObjectRef ref) const;
  BinaryObject Archived(ArchiveUid uid) const;
  // The functions below take a value as an archive stores it: a UID of an archived object, or
  // the object itself where the archive keeps it inline. The nil UID is no value.
  bool IsNil(ObjectRef ref) const;
  BinaryObject Value(ObjectRef ref) const;
  // The list of element values of an archived array, and the halves of an archived dictionary.
  BinaryObject ArrayElements(ObjectRef ref, const std::string& what) const;
  ArchivedDictionary Dictionary(ObjectRef ref, const std::string& what) const;
  // A string (plain or "NS.string"); nothing for nil.
  std::optional<std::string> Text(ObjectRef ref, const std::string& what) const;
  // Data (plain or "NS.data"); empty for nil.
  std::string_view Data(ObjectRef ref, const std::string& what) const;

  // Calls `visit` for each member of a dictionary of the property list itself (not archived).
  void ForEachMember(const BinaryObject& dictionary, const std::function<void(std::string_view, ObjectRef)>& visit) const;
  // The member `key` of such a dictionary.
  std::optional<ObjectRef> Member(const BinaryObject& dictionary, std::string_view key) const;
  // The members `first` and `second` of such a dictionary, in one pass.
  std::pair<std::optional<ObjectRef>, std::optional<ObjectRef>> Members(const BinaryObject& dictionary, std::string_view first,
                                                                        std::string_view second) const;

 private:
  const BinaryPlist& plist_;
  BinaryObject objects_;
  BinaryObject top_;
};

}  // namespace kzr::snapshot

#endif
