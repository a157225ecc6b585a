// A bounds-checked, on-demand view of a binary property list.
#include "binary_plist.h"

#include "snapshot_error.h"
#include "utf8_text.h"

#include <cstring>

namespace kzr::snapshot {

namespace {

constexpr std::string_view kMagic = "bplist00";
constexpr size_t kTrailerBytes = 32;

bool IsWidth(unsigned width) { return width == 1 || width == 2 || width == 4 || width == 8; }

[[noreturn]] void Damaged(const std::string& what) { throw SnapshotError("damaged binary property list: " + what); }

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
    case 0x8: if (low <= 7) return {BinaryType::Uid, low + 1ull}; break;
    case 0xA: return {BinaryType::Array};
    case 0xB:
    case 0xC: return {BinaryType::Set};
    case 0xD: return {BinaryType::Dictionary};
    default: break;
  }
  Damaged("unknown object marker");
}

}  // namespace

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
  if (objectCount_ == 0 || objectCount_ > (trailer - offsetTable_) / offsetSize_) Damaged("bad object count (truncated?)");
  if (top_ >= objectCount_) Damaged("top object out of range");
}

uint64_t BinaryPlist::ReadUnsigned(size_t offset, unsigned width) const {
  uint64_t value = 0;
  for (unsigned i = 0; i < width; ++i) value = (value << 8) | static_cast<uint8_t>(bytes_[offset + i]);
  return value;
}

void BinaryPlist::CheckPayload(size_t start, uint64_t bytes) const {
  if (start > offsetTable_ || bytes > offsetTable_ - start) Damaged("object runs past the object area (truncated?)");
}

uint64_t BinaryPlist::ReadCount(uint8_t low, size_t& cursor) const {
  if (low != 0x0F) return low;
  CheckPayload(cursor, 1);
  const uint8_t marker = static_cast<uint8_t>(bytes_[cursor]);
  const unsigned width = 1u << (marker & 0x0F);
  if ((marker & 0xF0) != 0x10 || width > 8) Damaged("bad length marker");
  CheckPayload(cursor + 1, width);
  const uint64_t count = ReadUnsigned(cursor + 1, width);
  cursor += 1 + width;
  return count;
}

size_t BinaryPlist::ObjectOffset(ObjectRef ref) const {
  if (ref >= objectCount_) Damaged("object reference " + std::to_string(ref) + " out of range");
  const uint64_t offset = ReadUnsigned(offsetTable_ + static_cast<size_t>(ref) * offsetSize_, offsetSize_);
  if (offset < kMagic.size() || offset >= offsetTable_) Damaged("object offset out of range");
  return static_cast<size_t>(offset);
}

BinaryObject BinaryPlist::Object(ObjectRef ref) const {
  size_t cursor = ObjectOffset(ref);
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
  if (object.count > room || object.count * unitBytes > room) Damaged("object runs past the object area (truncated?)");
  object.payload = cursor;
  return object;
}

ObjectRef BinaryPlist::Element(const BinaryObject& container, uint64_t i) const {
  const uint64_t slots = container.type == BinaryType::Dictionary ? 2 * container.count : container.count;
  if (i >= slots) Damaged("element index out of range");
  return ReadUnsigned(container.payload + static_cast<size_t>(i) * refSize_, refSize_);
}

int64_t BinaryPlist::IntegerValue(const BinaryObject& object) const {
  if (object.count == 16) return static_cast<int64_t>(ReadUnsigned(object.payload + 8, 8));
  return static_cast<int64_t>(ReadUnsigned(object.payload, static_cast<unsigned>(object.count)));
}

double BinaryPlist::RealValue(const BinaryObject& object) const {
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
  return ReadUnsigned(object.payload, static_cast<unsigned>(object.count));
}

std::string_view BinaryPlist::DataValue(const BinaryObject& object) const {
  return bytes_.substr(object.payload, static_cast<size_t>(object.count));
}

bool BinaryPlist::IsText(const BinaryObject& object) {
  return object.type == BinaryType::AsciiText || object.type == BinaryType::Utf16Text || object.type == BinaryType::Utf8Text;
}

std::string_view BinaryPlist::NarrowText(const BinaryObject& object) const {
  if (object.type == BinaryType::Utf16Text) return {};
  return bytes_.substr(object.payload, static_cast<size_t>(object.count));
}

std::string BinaryPlist::TextValue(const BinaryObject& object) const {
  if (object.type != BinaryType::Utf16Text) return std::string(NarrowText(object));
  return Utf16BigEndianToUtf8(bytes_.substr(object.payload, static_cast<size_t>(object.count) * 2));
}

}  // namespace kzr::snapshot
