// The neutral property tree of a value in a binary property list.
#include "plist_values.h"

#include "snapshot_error.h"

namespace kzr::snapshot {

namespace {

class BinaryValueBuilder {
 public:
  explicit BinaryValueBuilder(const BinaryPlist& plist) : plist_(plist), budget_(32 * plist.ObjectCount() + 1024) {}

  PropertyValue Build(ObjectRef ref, unsigned depth) {
    if (depth > kMaxValueDepth) throw SnapshotError("values nested more than " + std::to_string(kMaxValueDepth) + " deep");
    if (budget_-- == 0) throw SnapshotError("shared objects expand to too many values");
    const BinaryObject object = plist_.Object(ref);
    switch (object.type) {
      case BinaryType::Boolean: return PropertyValue(object.boolean);
      case BinaryType::Integer: return PropertyValue(plist_.IntegerValue(object));
      case BinaryType::Real: return PropertyValue(plist_.RealValue(object));
      case BinaryType::Date: return PropertyValue(PropertyDate{plist_.RealValue(object)});
      case BinaryType::Data: return PropertyValue(DataOf(object));
      case BinaryType::AsciiText:
      case BinaryType::Utf16Text:
      case BinaryType::Utf8Text: return PropertyValue(plist_.TextValue(object));
      case BinaryType::Array: return PropertyValue(ArrayOf(object, depth));
      case BinaryType::Dictionary: return PropertyValue(DictionaryOf(object, depth));
      default: throw SnapshotError("unsupported value type in a property list (null, UID or set)");
    }
  }

 private:
  PropertyData DataOf(const BinaryObject& object) const {
    const std::string_view bytes = plist_.DataValue(object);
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
      dictionary.emplace_back(plist_.TextValue(key), Build(plist_.Element(object, object.count + i), depth + 1));
    }
    return dictionary;
  }

  const BinaryPlist& plist_;
  uint64_t budget_;
};

}  // namespace

PropertyValue BinaryPlistValue(const BinaryPlist& plist, ObjectRef ref) { return BinaryValueBuilder(plist).Build(ref, 0); }

}  // namespace kzr::snapshot
