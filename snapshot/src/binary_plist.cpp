// A bounds-checked, on-demand view of a binary property list.
#include "binary_plist.h"

#include "snapshot_error.h"
#include "utf8_text.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace kzr::snapshot {

namespace {

// Decodes a binary property list in place, one object at a time. The constructor reads the
// trailer, bounds the offset table and proves that no two objects overlap. After that, Object
// turns a reference into a BinaryObject holding type, count and payload position, and the value
// readers fetch the bytes it describes. Element yields a container's references, which go back to
// Object to be followed. The value readers check neither type nor bounds: they rely on ObjectAt
// having kept the payload inside the object area, and on the caller having looked at the type.
// Damage is raised as SnapshotError.
constexpr std::string_view kMagic = "bplist00";
constexpr size_t kTrailerBytes = 32;

// Eight bytes is the most ReadUnsigned can gather without losing high bits; zero must be refused
// because the constructor divides by the offset width.
bool IsWidth(unsigned width) { return width >= 1 && width <= 8; }

[[noreturn]] void Damaged(const std::string& what) { throw SnapshotError("damaged binary property list: " + what); }

// For these types the marker's low four bits start a count that ReadCount finishes; for the others
// DecodeMarker has already settled the size.
bool IsCounted(BinaryType type) {
  switch (type) {
    case BinaryType::Data:
    case BinaryType::AsciiText:
    case BinaryType::Utf16Text:
    case BinaryType::Utf8Text:
    case BinaryType::Array:
    case BinaryType::Set:
    case BinaryType::Dictionary: return true;
    default: return false;
  }
}

// The type of an object marker and, for scalars, their payload size in bytes.
BinaryObject DecodeMarker(uint8_t marker) {
  // The low bits are an exponent for numbers, so 0x13 is an integer of 1 << 3 = 8 bytes, but a
  // size less one for UIDs, so 0x80 has 1 byte.
  const uint8_t low = marker & 0x0F;
  switch (marker >> 4) {
    case 0x0:
      if (marker == 0x00) return {BinaryType::Null, 0};
      if (marker == 0x08 || marker == 0x09) return {BinaryType::Boolean, 0, 0, marker == 0x09};
      break;
    case 0x1: if (low <= 4) return {BinaryType::Integer, 1ull << low}; break;
    case 0x2: if (low == 2 || low == 3) return {BinaryType::Real, 1ull << low}; break;
    case 0x3: if (low == 3) return {BinaryType::Date, 8}; break;
    case 0x4: return {BinaryType::Data};
    case 0x5: return {BinaryType::AsciiText};
    case 0x6: return {BinaryType::Utf16Text};
    case 0x7: return {BinaryType::Utf8Text};
    case 0x8: return {BinaryType::Uid, low + 1ull};
    case 0xA: return {BinaryType::Array};
    case 0xB:
    case 0xC: return {BinaryType::Set};
    case 0xD: return {BinaryType::Dictionary};
    default: break;
  }
  Damaged("unknown object marker");
}

}  // namespace

// substr clamps to the input's length, so input shorter than the magic just compares unequal. The
// constructor does not repeat this test.
bool BinaryPlist::Recognises(std::string_view bytes) { return bytes.substr(0, kMagic.size()) == kMagic; }

BinaryPlist::BinaryPlist(std::string_view bytes) : bytes_(bytes) {
  if (bytes.size() < kMagic.size() + kTrailerBytes) Damaged("too short (truncated?)");
  const size_t trailer = bytes.size() - kTrailerBytes;
  offsetSize_ = static_cast<uint8_t>(bytes[trailer + 6]);
  refSize_ = static_cast<uint8_t>(bytes[trailer + 7]);
  if (!IsWidth(offsetSize_) || !IsWidth(refSize_)) Damaged("bad trailer (truncated?)");
  objectCount_ = ReadUnsigned(trailer + 8, 8);
  top_ = ReadUnsigned(trailer + 16, 8);
  const uint64_t table = ReadUnsigned(trailer + 24, 8);
  if (table < kMagic.size() || table > trailer) Damaged("offset table outside the file (truncated?)");
  offsetTable_ = static_cast<size_t>(table);
  // Dividing the room avoids a product of count and width that could overflow. With the table at
  // 100, the trailer at 120 and 2-byte offsets, at most 10 objects fit. The last test holds
  // because every object takes at least its marker byte.
  const uint64_t tableRoom = (trailer - offsetTable_) / offsetSize_;
  if (objectCount_ == 0 || objectCount_ > tableRoom || objectCount_ > offsetTable_ - kMagic.size()) {
    Damaged("bad object count (truncated?)");
  }
  if (top_ >= objectCount_) Damaged("top object out of range");
  CheckObjectsApart();
}

// Big-endian and unchecked: the caller must have shown that the whole range lies within the bytes.
uint64_t BinaryPlist::ReadUnsigned(size_t offset, unsigned width) const {
  uint64_t value = 0;
  for (unsigned i = 0; i < width; ++i) value = (value << 8) | static_cast<uint8_t>(bytes_[offset + i]);
  return value;
}

uint64_t BinaryPlist::ReadUnsigned64(size_t offset, unsigned width, const char* what) const {
  if (width <= 8) return ReadUnsigned(offset, width);
  // Only the bytes above the low eight are tested, and they must be zero; a 9-byte UID has one
  // such byte, a 16-byte integer eight.
  for (unsigned i = 0; i + 8 < width; ++i) {
    if (bytes_[offset + i] != 0) throw SnapshotError(std::string(what) + " of " + std::to_string(width) + " bytes does not fit in 64 bits");
  }
  return ReadUnsigned(offset + width - 8, 8);
}

void BinaryPlist::CheckPayload(size_t start, uint64_t bytes) const {
  // The first test keeps the subtraction from wrapping, and comparing with what is left avoids
  // overflow in start + bytes.
  if (start > offsetTable_ || bytes > offsetTable_ - start) Damaged("object runs past the object area (truncated?)");
}

uint64_t BinaryPlist::ReadCount(uint8_t low, size_t& cursor) const {
  // Counts up to 14 sit in the marker itself; 15 says that an integer object with the count
  // follows. After 0x5F, the bytes 0x10 0x14 give a count of 20 and move the cursor on by 2, to
  // the payload.
  if (low != 0x0F) return low;
  CheckPayload(cursor, 1);
  const uint8_t marker = static_cast<uint8_t>(bytes_[cursor]);
  if ((marker & 0xF0) != 0x10 || (marker & 0x0F) > 4) Damaged("bad length marker");
  const unsigned width = 1u << (marker & 0x0F);
  CheckPayload(cursor + 1, width);
  const uint64_t count = ReadUnsigned64(cursor + 1, width, "a length");
  cursor += 1 + width;
  return count;
}

// Needs ref < objectCount_; the constructor's count check then keeps the entry before the trailer.
uint64_t BinaryPlist::TableEntry(ObjectRef ref) const {
  return ReadUnsigned(offsetTable_ + static_cast<size_t>(ref) * offsetSize_, offsetSize_);
}

size_t BinaryPlist::ObjectOffset(ObjectRef ref) const {
  if (ref >= objectCount_) Damaged("object reference " + std::to_string(ref) + " out of range");
  const uint64_t offset = TableEntry(ref);
  if (!InObjectArea(offset)) Damaged("object offset out of range");
  return static_cast<size_t>(offset);
}

BinaryObject BinaryPlist::Object(ObjectRef ref) const { return ObjectAt(ObjectOffset(ref)); }

BinaryObject BinaryPlist::ObjectAt(size_t offset) const {
  size_t cursor = offset;
  const uint8_t marker = static_cast<uint8_t>(bytes_[cursor++]);
  BinaryObject object = DecodeMarker(marker);
  uint64_t unitBytes = 1;
  switch (object.type) {
    case BinaryType::Utf16Text: unitBytes = 2; break;
    case BinaryType::Array:
    case BinaryType::Set: unitBytes = refSize_; break;
    case BinaryType::Dictionary: unitBytes = 2ull * refSize_; break;
    default: break;
  }
  if (IsCounted(object.type)) object.count = ReadCount(marker & 0x0F, cursor);
  const uint64_t room = offsetTable_ - cursor;  // below 2^32, so the product cannot overflow
  // The count is compared alone first, so a huge one is refused before it is multiplied.
  if (object.count > room || object.count * unitBytes > room) Damaged("object runs past the object area (truncated?)");
  object.payload = cursor;
  object.end = cursor + static_cast<size_t>(object.count * unitBytes);
  return object;
}

size_t BinaryPlist::EndOfObjectAt(size_t offset) const {
  try {
    return ObjectAt(offset).end;
  } catch (const SnapshotError&) {
    return offset + 1;  // a header that cannot be read is refused when the object is read
  }
}

void BinaryPlist::CheckApart(size_t first, size_t next) const {
  // Equal offsets fail too, so two table entries cannot share one object.
  if (next <= first || EndOfObjectAt(first) > next) Damaged("two objects overlap at byte " + std::to_string(next));
}

bool BinaryPlist::InObjectArea(uint64_t offset) const { return offset >= kMagic.size() && offset < offsetTable_; }

// Checks neighbours in table order, the order writers store the objects in; false as soon as
// the table is in another order.
bool BinaryPlist::CheckApartInTableOrder() const {
  size_t previous = ObjectOffset(0);
  for (ObjectRef ref = 1; ref < objectCount_; ++ref) {
    const size_t offset = ObjectOffset(ref);
    // Only a step backwards calls for sorting. An overlap found before that step is real in any
    // order, so CheckApart may raise it at once.
    if (offset < previous) return false;
    CheckApart(previous, offset);
    previous = offset;
  }
  return true;
}

// Every offset of the table must lie in the object area (read or not), and sorted by offset each
// object must end at or before the next one starts.
void BinaryPlist::CheckObjectsApart() const {
  if (CheckApartInTableOrder()) return;
  std::vector<size_t> offsets;
  offsets.reserve(static_cast<size_t>(objectCount_));
  for (ObjectRef ref = 0; ref < objectCount_; ++ref) offsets.push_back(ObjectOffset(ref));
  std::sort(offsets.begin(), offsets.end());
  // Once sorted, neighbours are enough: if each object ends by the start of the next, it ends
  // before all later ones.
  for (size_t i = 0; i + 1 < offsets.size(); ++i) CheckApart(offsets[i], offsets[i + 1]);
}

ObjectRef BinaryPlist::Element(const BinaryObject& container, uint64_t i) const {
  // A dictionary's count is its number of pairs, so 3 pairs have 6 slots: the keys first, then the
  // values. The reference returned is not checked here; ObjectOffset does that when it is
  // followed.
  const uint64_t slots = container.type == BinaryType::Dictionary ? 2 * container.count : container.count;
  if (i >= slots) Damaged("element index out of range");
  return ReadUnsigned(container.payload + static_cast<size_t>(i) * refSize_, refSize_);
}

int64_t BinaryPlist::IntegerValue(const BinaryObject& object) const {
  const unsigned width = static_cast<unsigned>(object.count);
  // A 16-byte integer may be a negative number whose upper half is all ones, so that FF...FE reads
  // as -2. Otherwise the upper half must be zero. Widths of 1, 2 and 4 bytes are never
  // sign-extended: a single 0xFF is 255.
  const bool signExtended = width == 16 && ReadUnsigned(object.payload, 8) == ~0ull && (ReadUnsigned(object.payload + 8, 1) & 0x80);
  if (signExtended) return static_cast<int64_t>(ReadUnsigned(object.payload + 8, 8));
  return static_cast<int64_t>(ReadUnsigned64(object.payload, width, "an integer"));
}

double BinaryPlist::RealValue(const BinaryObject& object) const {
  // The big-endian bytes become an integer first, so copying its bits gives the right value
  // whatever the host's byte order. DecodeMarker allows reals only 4 or 8 bytes.
  const uint64_t bits = ReadUnsigned(object.payload, static_cast<unsigned>(object.count));
  if (object.count == 4) {
    const uint32_t narrow = static_cast<uint32_t>(bits);
    float value;
    std::memcpy(&value, &narrow, sizeof value);
    return value;
  }
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

uint64_t BinaryPlist::UidValue(const BinaryObject& object) const {
  const uint64_t uid = ReadUnsigned64(object.payload, static_cast<unsigned>(object.count), "a UID");
  if (uid > UINT32_MAX) throw SnapshotError("a UID does not fit in 32 bits");
  return uid;
}

// The result points into the list's bytes and is valid only as long as they are.
std::string_view BinaryPlist::DataValue(const BinaryObject& object) const {
  return bytes_.substr(object.payload, static_cast<size_t>(object.count));
}

bool BinaryPlist::IsText(const BinaryObject& object) {
  return object.type == BinaryType::AsciiText || object.type == BinaryType::Utf16Text || object.type == BinaryType::Utf8Text;
}

std::string_view BinaryPlist::NarrowText(const BinaryObject& object) const {
  // Empty here means "not narrow" as well as "no characters", so the caller must look at the type
  // to tell them apart.
  if (object.type == BinaryType::Utf16Text) return {};
  return bytes_.substr(object.payload, static_cast<size_t>(object.count));
}

std::string BinaryPlist::TextValue(const BinaryObject& object) const {
  // Text marked ASCII takes this path too, since nothing has checked that its bytes are below
  // 0x80.
  if (object.type != BinaryType::Utf16Text) return ValidUtf8(NarrowText(object));
  // The count is in 16-bit units, hence twice as many bytes.
  return Utf16BigEndianToUtf8(bytes_.substr(object.payload, static_cast<size_t>(object.count) * 2));
}

}  // namespace kzr::snapshot
