// Reading a keyed archive from a binary property list.
#include "keyed_archive.h"

#include "snapshot_error.h"

namespace kzr::snapshot {

namespace {

// Reads archived objects out of a parsed binary property list by following references on demand.
// The constructor checks the root and stores "$objects" and "$top"; a caller then gets a first
// reference from TopValue and passes it, and those it finds further in, to ArrayElements,
// Dictionary, Text or Data. These resolve a UID through Value, UidAt and Archived, and look up
// their "NS." members through Members and ForEachMember. The property list is held by reference,
// so it must outlive the archive. Failures raise SnapshotError, with `what` naming the value where
// the caller supplies it.
std::string_view TextOfKey(const BinaryPlist& plist, const BinaryObject& key, std::string& scratch) {
  if (key.type != BinaryType::Utf16Text) return plist.NarrowText(key);
  // Only UTF-16 keys are converted. The returned view then points into `scratch`, so it holds only
  // until the next key is converted.
  scratch = plist.TextValue(key);
  return scratch;
}

}  // namespace

// Non-text keys are skipped here, where ForEachMember would raise, and the value of "$archiver" is
// left to the constructor.
bool KeyedArchive::Recognises(const BinaryPlist& plist) {
  const BinaryObject top = plist.Object(plist.Top());
  if (top.type != BinaryType::Dictionary) return false;
  for (uint64_t i = 0; i < top.count; ++i) {
    const BinaryObject key = plist.Object(plist.Element(top, i));
    if (BinaryPlist::IsText(key) && plist.TextValue(key) == "$archiver") return true;
  }
  return false;
}

KeyedArchive::KeyedArchive(const BinaryPlist& plist) : plist_(plist) {
  const BinaryObject root = plist.Object(plist.Top());
  const auto archiver = Member(root, "$archiver");
  // Object 0 is a mere placeholder when "$archiver" is absent; the `!archiver` test below rejects
  // that case first.
  const BinaryObject archiverName = plist.Object(archiver.value_or(0));
  if (!archiver || !BinaryPlist::IsText(archiverName) || plist.TextValue(archiverName) != "NSKeyedArchiver") {
    throw SnapshotError("not a keyed archive (\"$archiver\" is not \"NSKeyedArchiver\")");
  }
  const auto objects = Member(root, "$objects");
  const auto top = Member(root, "$top");
  // The member is stored while its type is tested; `||` keeps an absent reference from being
  // dereferenced.
  if (!objects || (objects_ = plist.Object(*objects)).type != BinaryType::Array) {
    throw SnapshotError("keyed archive without an \"$objects\" array");
  }
  if (!top || (top_ = plist.Object(*top)).type != BinaryType::Dictionary) {
    throw SnapshotError("keyed archive without a \"$top\" dictionary");
  }
}

void KeyedArchive::ForEachMember(const BinaryObject& dictionary,
                                 const std::function<void(std::string_view, ObjectRef)>& visit) const {
  std::string scratch;
  for (uint64_t i = 0; i < dictionary.count; ++i) {
    const BinaryObject key = plist_.Object(plist_.Element(dictionary, i));
    if (!BinaryPlist::IsText(key)) throw SnapshotError("keyed archive: a dictionary key is not a string");
    // Keys take the first `count` elements and values the next `count`: in a dictionary of 3, key
    // 1 belongs to element 4. The name passed to `visit` may be overwritten by the next key, so a
    // visitor that keeps it must copy it.
    visit(TextOfKey(plist_, key, scratch), plist_.Element(dictionary, dictionary.count + i));
  }
}

std::optional<ObjectRef> KeyedArchive::Member(const BinaryObject& dictionary, std::string_view key) const {
  return Members(dictionary, key, {}).first;
}

// A value that is no dictionary gives two empty results instead of raising. Text and Data depend
// on this to accept plain values, while ArrayElements and Dictionary turn it into their own error.
// The first of several equal keys wins, and an empty `second` is not searched for.
std::pair<std::optional<ObjectRef>, std::optional<ObjectRef>> KeyedArchive::Members(const BinaryObject& dictionary,
                                                                                    std::string_view first,
                                                                                    std::string_view second) const {
  std::pair<std::optional<ObjectRef>, std::optional<ObjectRef>> found;
  if (dictionary.type != BinaryType::Dictionary) return found;
  ForEachMember(dictionary, [&](std::string_view name, ObjectRef value) {
    if (!found.first && name == first) found.first = value;
    else if (!found.second && !second.empty() && name == second) found.second = value;
  });
  return found;
}

ObjectRef KeyedArchive::TopValue(std::string_view key) const {
  const auto value = Member(top_, key);
  if (!value) throw SnapshotError("keyed archive: \"$top\" has no \"" + std::string(key) + "\"");
  return *value;
}

ArchiveUid KeyedArchive::UidAt(ObjectRef ref) const {
  const BinaryObject object = plist_.Object(ref);
  if (object.type != BinaryType::Uid) throw SnapshotError("keyed archive: a reference is not a UID");
  const ArchiveUid uid = plist_.UidValue(object);
  // UIDs count from 0: with 5 archived objects, 4 passes and 5 raises.
  if (uid >= objects_.count) throw SnapshotError("keyed archive: dangling UID reference " + std::to_string(uid));
  return uid;
}

// Expects a uid below ObjectCount(), as UidAt returns it.
BinaryObject KeyedArchive::Archived(ArchiveUid uid) const { return plist_.Object(plist_.Element(objects_, uid)); }

bool KeyedArchive::IsNil(ObjectRef ref) const {
  const BinaryObject object = plist_.Object(ref);
  return object.type == BinaryType::Uid && plist_.UidValue(object) == 0;
}

BinaryObject KeyedArchive::Value(ObjectRef ref) const {
  const BinaryObject object = plist_.Object(ref);
  return object.type == BinaryType::Uid ? Archived(UidAt(ref)) : object;
}

BinaryObject KeyedArchive::ArrayElements(ObjectRef ref, const std::string& what) const {
  // An archived dictionary has "NS.objects" as well, so the presence of "NS.keys" is what tells it
  // from an array.
  const auto [elements, keys] = Members(Value(ref), "NS.objects", "NS.keys");
  if (!elements || keys) throw SnapshotError(what + " is not an array");
  const BinaryObject list = plist_.Object(*elements);
  if (list.type != BinaryType::Array) throw SnapshotError(what + " is not an array");
  return list;
}

ArchivedDictionary KeyedArchive::Dictionary(ObjectRef ref, const std::string& what) const {
  const auto [keys, objects] = Members(Value(ref), "NS.keys", "NS.objects");
  if (!keys || !objects) throw SnapshotError(what + " is not a dictionary");
  ArchivedDictionary dictionary{plist_.Object(*keys), plist_.Object(*objects)};
  // Equal lengths let callers pair key i with object i without a further check.
  if (dictionary.keys.type != BinaryType::Array || dictionary.objects.type != BinaryType::Array ||
      dictionary.keys.count != dictionary.objects.count) {
    throw SnapshotError(what + " is not a dictionary (keys and objects do not pair)");
  }
  return dictionary;
}

std::optional<std::string> KeyedArchive::Text(ObjectRef ref, const std::string& what) const {
  // This must precede Value: UID 0 resolves to the first archived object, by convention the string
  // "$null", which would pass for real text.
  if (IsNil(ref)) return std::nullopt;
  BinaryObject object = Value(ref);
  if (const auto inner = Member(object, "NS.string")) object = plist_.Object(*inner);
  if (!BinaryPlist::IsText(object)) throw SnapshotError(what + " is not a string");
  return plist_.TextValue(object);
}

// Nil and data of zero bytes both give an empty view; a caller that must tell them apart asks
// IsNil.
std::string_view KeyedArchive::Data(ObjectRef ref, const std::string& what) const {
  if (IsNil(ref)) return {};
  BinaryObject object = Value(ref);
  if (const auto inner = Member(object, "NS.data")) object = plist_.Object(*inner);
  if (object.type != BinaryType::Data) throw SnapshotError(what + " is not data");
  return plist_.DataValue(object);
}

}  // namespace kzr::snapshot
