// The neutral property tree of a value in a binary property list. Sets become arrays and UIDs
// the dictionary {"CF$UID" = n} that stands for them in XML property lists.
#include "plist_values.h"

#include "snapshot_error.h"

#include <vector>

namespace kzr::snapshot {

namespace {

// Turns one object of a binary property list, with everything it refers to, into a tree that owns
// its data. Build decodes an object's header and hands it to Container or Scalar; ArrayOf and
// DictionaryOf call Build again for each child, one level deeper. Three guards follow that
// recursion: a depth limit, a budget of values shared by the whole walk, and a flag for each
// container still under construction. BinaryPlistValue makes a new builder per call, so budget and
// flags start afresh.
class BinaryValueBuilder {
 public:
  // The budget grows with the file: 10 objects allow 32 * 10 + 1024 = 1344 values.
  explicit BinaryValueBuilder(const BinaryPlist& plist)
      : plist_(plist), budget_(32 * plist.ObjectCount() + 1024), open_(static_cast<size_t>(plist.ObjectCount())) {}

  PropertyValue Build(ObjectRef ref, unsigned depth) {
    if (depth > kMaxValueDepth) throw SnapshotError("values nested more than " + std::to_string(kMaxValueDepth) + " deep");
    // An object is built again at each place that refers to it. Arrays that each list the next one
    // twice double the values per level, about a billion after 30 levels, which neither the depth
    // limit nor the open flags would stop.
    if (budget_-- == 0) throw SnapshotError("shared objects expand to too many values");
    const BinaryObject object = plist_.Object(ref);
    switch (object.type) {
      case BinaryType::Array:
      case BinaryType::Set:
      case BinaryType::Dictionary: return Container(ref, object, depth);
      default: return Scalar(object);
    }
  }

 private:
  // An array, set or dictionary, refused when it contains itself.
  PropertyValue Container(ObjectRef ref, const BinaryObject& object, unsigned depth) {
    if (open_[static_cast<size_t>(ref)]) throw SnapshotError("object " + std::to_string(ref) + " contains itself");
    open_[static_cast<size_t>(ref)] = true;
    PropertyValue value = object.type == BinaryType::Dictionary ? PropertyValue(DictionaryOf(object, depth))
                                                                : PropertyValue(ArrayOf(object, depth));
    // Cleared once finished, so that a container may appear twice side by side; what is refused is
    // meeting it again below itself.
    open_[static_cast<size_t>(ref)] = false;
    return value;
  }

  PropertyValue Scalar(const BinaryObject& object) const {
    switch (object.type) {
      case BinaryType::Boolean: return PropertyValue(object.boolean);
      case BinaryType::Integer: return PropertyValue(plist_.IntegerValue(object));
      case BinaryType::Real: return PropertyValue(plist_.RealValue(object));
      case BinaryType::Date: return PropertyValue(PropertyDate{plist_.RealValue(object)});
      case BinaryType::Data: return PropertyValue(DataOf(object));
      case BinaryType::AsciiText:
      case BinaryType::Utf16Text:
      case BinaryType::Utf8Text: return PropertyValue(plist_.TextValue(object));
      case BinaryType::Uid:
        // UidValue raises beyond 32 bits, so the cast to a signed integer cannot turn the number
        // negative.
        return PropertyValue(PropertyDictionary{{"CF$UID", PropertyValue(static_cast<int64_t>(plist_.UidValue(object)))}});
      default: throw SnapshotError("unsupported value type in a property list (null)");
    }
  }

  PropertyData DataOf(const BinaryObject& object) const {
    const std::string_view bytes = plist_.DataValue(object);
    // DataValue is a view of the file's bytes; the copy lets the tree outlive them.
    return PropertyData{std::vector<uint8_t>(bytes.begin(), bytes.end())};
  }

  PropertyArray ArrayOf(const BinaryObject& object, unsigned depth) {
    PropertyArray array;
    array.reserve(static_cast<size_t>(object.count));
    for (uint64_t i = 0; i < object.count; ++i) array.push_back(Build(plist_.Element(object, i), depth + 1));
    return array;
  }

  PropertyDictionary DictionaryOf(const BinaryObject& object, unsigned depth) {
    PropertyDictionary dictionary;
    dictionary.reserve(static_cast<size_t>(object.count));
    for (uint64_t i = 0; i < object.count; ++i) {
      const BinaryObject key = plist_.Object(plist_.Element(object, i));
      if (!BinaryPlist::IsText(key)) throw SnapshotError("a dictionary key is not a string");
      // Keys come first, then values: with 3 members, key 1 is element 1 and its value is element
      // 4.
      dictionary.emplace_back(plist_.TextValue(key), Build(plist_.Element(object, object.count + i), depth + 1));
    }
    return dictionary;
  }

  const BinaryPlist& plist_;
  uint64_t budget_;
  std::vector<bool> open_;  // the containers being built, from the top down to the current one
};

}  // namespace

PropertyValue BinaryPlistValue(const BinaryPlist& plist, ObjectRef ref) { return BinaryValueBuilder(plist).Build(ref, 0); }

}  // namespace kzr::snapshot
