// Building a keyed archive: archived objects get UIDs (indexes into "$objects"), strings and
// class descriptions are archived once, NS arrays and dictionaries refer to UIDs.
#ifndef KZR_SNAPSHOT_KEYED_ARCHIVE_WRITER_H
#define KZR_SNAPSHOT_KEYED_ARCHIVE_WRITER_H

#include <snapshot/binary_plist_writer.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kzr::snapshot {

class KeyedArchiveWriter {
 public:
  using Uid = uint64_t;
  using Ref = BinaryPlistWriter::Ref;
  static constexpr Uid kNil = 0;

  KeyedArchiveWriter();

  BinaryPlistWriter& Plist() { return plist_; }
  // A UID whose object is set later with Place (for objects that refer to each other).
  Uid Reserve();
  void Place(Uid uid, Ref object);
  Uid Archive(Ref object);
  Ref Reference(Uid uid) { return plist_.Uid(uid); }

  Uid String(const std::string& text);
  // The class description of `chain` (most derived first, ending at "NSObject").
  Uid ClassOf(const std::vector<std::string>& chain);
  Uid Array(const std::vector<Uid>& elements, bool mutableArray);
  // An archived dictionary; the empty one is archived once.
  Uid Dictionary(const std::vector<std::pair<Uid, Uid>>& members);
  // An archived object of class `chain` with `members` keyed by name.
  Ref Object(const std::vector<std::string>& chain, std::vector<std::pair<std::string, Ref>> members);

  std::string Finish(Uid root);

 private:
  BinaryPlistWriter plist_;
  std::vector<Ref> objects_;
  std::unordered_map<std::string, Uid> strings_;
  std::unordered_map<std::string, Uid> classes_;
  Uid emptyDictionary_ = kNil;
};

}  // namespace kzr::snapshot

#endif
