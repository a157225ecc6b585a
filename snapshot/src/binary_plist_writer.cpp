// Building a binary property list object by object.
#include <snapshot/binary_plist_writer.h>

#include "utf8_text.h"

#include <cstring>

namespace kzr::snapshot {

namespace {

// Encodes values one by one into numbered slots, then lays the slots out as a complete file. The
// value methods each return a Ref, the slot's number, by which containers name their elements, so
// an element is made before its container. Encoded scalars gather in scalars_ and container
// references in refs_; a slot holds a start and length in one of the two. Finish writes objects in
// slot order, which makes a Ref the index into the offset table as well. References stay plain
// numbers until then, because their byte width depends on the final object count.
void AppendBigEndian(std::string& out, uint64_t value, unsigned width) {
  for (unsigned i = width; i-- > 0;) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Powers of two only, since an integer's marker stores the logarithm of its width.
unsigned WidthOf(uint64_t value) { return value <= 0xFF ? 1 : value <= 0xFFFF ? 2 : value <= 0xFFFFFFFFull ? 4 : 8; }

// The width asked for (1 to 8 bytes) where it holds `value`, else the smallest of 1, 2, 4 and 8
// that does.
unsigned WidthAtLeast(uint64_t value, unsigned asked) {
  // For 0x12345 the loop ends at 3: asking for 3 gives 3, while asking for 2 or 0 falls back to 4.
  // Stopping at 8 also avoids a shift by 64 bits, which is undefined.
  unsigned least = 1;
  while (least < 8 && value >> (8 * least) != 0) ++least;
  return asked >= least && asked <= 8 ? asked : WidthOf(value);
}

unsigned Log2Width(unsigned width) { return width == 1 ? 0 : width == 2 ? 1 : width == 4 ? 2 : width == 8 ? 3 : 4; }

// A marker with its count: in the low nibble below 15, else as a following integer object.
std::string MarkerWithCount(uint8_t type, uint64_t count) {
  // With type 0x50, a count of 14 gives 5E, 15 gives 5F 10 0F and 300 gives 5F 11 01 2C. The
  // nibble value 15 announces the integer, so it cannot stand for a count itself.
  std::string out;
  if (count < 15) {
    out += static_cast<char>(type | count);
    return out;
  }
  out += static_cast<char>(type | 0x0F);
  const unsigned width = WidthOf(count);
  out += static_cast<char>(0x10 | Log2Width(width));
  AppendBigEndian(out, count, width);
  return out;
}

std::string EncodeDouble(uint8_t marker, double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  std::string out(1, static_cast<char>(marker));
  AppendBigEndian(out, bits, 8);
  return out;
}

}  // namespace

// The encoded bytes, marker included, are the key, so equal scalars share one slot while integer 1
// and real 1.0 stay apart. A width is part of the encoding too: the same integer in 1 and in 4
// bytes takes two slots.
BinaryPlistWriter::Ref BinaryPlistWriter::Scalar(std::string encoded) {
  const auto [slot, added] = scalarIndex_.try_emplace(std::move(encoded), static_cast<Ref>(slots_.size()));
  if (added) {
    slots_.push_back(Slot{false, 0, static_cast<uint32_t>(scalars_.size()), static_cast<uint32_t>(slot->first.size())});
    scalars_ += slot->first;
  }
  return slot->second;
}

BinaryPlistWriter::Ref BinaryPlistWriter::Container(uint8_t marker, std::vector<Ref> refs) {
  // Containers are not looked up for duplicates: two equal arrays get two slots. The length counts
  // references, so a dictionary's is twice its number of members.
  slots_.push_back(Slot{true, marker, static_cast<uint32_t>(refs_.size()), static_cast<uint32_t>(refs.size())});
  refs_.insert(refs_.end(), refs.begin(), refs.end());
  return static_cast<Ref>(slots_.size() - 1);
}

BinaryPlistWriter::Ref BinaryPlistWriter::Text(std::string_view utf8) {
  if (IsAscii(utf8)) return Scalar(MarkerWithCount(0x50, utf8.size()).append(utf8));
  const std::string utf16 = Utf8ToUtf16BigEndian(utf8);
  // The count is in UTF-16 code units, not bytes or characters: "é" becomes 61 00 E9, and a
  // character outside the basic plane counts as 2.
  return Scalar(MarkerWithCount(0x60, utf16.size() / 2).append(utf16));
}

BinaryPlistWriter::Ref BinaryPlistWriter::Integer(int64_t value, unsigned width) {
  // Narrower integers are read as unsigned, so a negative value needs all 8 bytes. The width asked
  // for is a minimum: 300 with width 1 is written in 2 bytes, and an unsupported width such as 3
  // counts as none.
  const unsigned least = value < 0 ? 8 : WidthOf(static_cast<uint64_t>(value));
  if (width != 1 && width != 2 && width != 4 && width != 8 && width != 16) width = 0;
  width = width > least ? width : least;
  std::string out(1, static_cast<char>(0x10 | Log2Width(width)));
  if (width == 16) AppendBigEndian(out, 0, 8);
  AppendBigEndian(out, static_cast<uint64_t>(value), width == 16 ? 8 : width);
  return Scalar(std::move(out));
}

BinaryPlistWriter::Ref BinaryPlistWriter::Real(double value, unsigned width) {
  if (width != 4) return Scalar(EncodeDouble(0x23, value));
  // Four bytes are used only on request, as narrowing can lose precision; any other width gives a
  // double.
  const float narrow = static_cast<float>(value);
  uint32_t bits;
  std::memcpy(&bits, &narrow, sizeof bits);
  std::string out(1, '\x22');
  AppendBigEndian(out, bits, 4);
  return Scalar(std::move(out));
}
BinaryPlistWriter::Ref BinaryPlistWriter::Date(double secondsSince2001) { return Scalar(EncodeDouble(0x33, secondsSince2001)); }
BinaryPlistWriter::Ref BinaryPlistWriter::Boolean(bool value) { return Scalar(std::string(1, value ? '\x09' : '\x08')); }

BinaryPlistWriter::Ref BinaryPlistWriter::Uid(uint64_t value) {
  const unsigned width = WidthOf(value);
  // The low nibble holds the width less one, unlike the logarithm in integers: 300 becomes 81 01
  // 2C.
  std::string out(1, static_cast<char>(0x80 | (width - 1)));
  AppendBigEndian(out, value, width);
  return Scalar(std::move(out));
}

BinaryPlistWriter::Ref BinaryPlistWriter::Data(std::string_view bytes) { return Scalar(MarkerWithCount(0x40, bytes.size()).append(bytes)); }

BinaryPlistWriter::Ref BinaryPlistWriter::Array(const std::vector<Ref>& elements) { return Container(0xA0, elements); }
BinaryPlistWriter::Ref BinaryPlistWriter::Set(const std::vector<Ref>& elements) { return Container(0xC0, elements); }

BinaryPlistWriter::Ref BinaryPlistWriter::Dictionary(const std::vector<std::pair<Ref, Ref>>& members) {
  std::vector<Ref> refs;
  refs.reserve(2 * members.size());
  // The format wants all keys before all values, so the pairs are split in two passes that keep
  // the same order.
  for (const auto& member : members) refs.push_back(member.first);
  for (const auto& member : members) refs.push_back(member.second);
  return Container(0xD0, std::move(refs));
}

BinaryPlistWriter::Ref BinaryPlistWriter::Value(const PropertyValue& value) {
  if (const auto* text = value.As<std::string>()) return Text(*text);
  if (const auto* integer = value.As<int64_t>()) return Integer(*integer);
  if (const auto* real = value.As<double>()) return Real(*real);
  if (const auto* boolean = value.As<bool>()) return Boolean(*boolean);
  if (const auto* data = value.As<PropertyData>()) return Data({reinterpret_cast<const char*>(data->bytes.data()), data->bytes.size()});
  if (const auto* date = value.As<PropertyDate>()) return Date(date->secondsSince2001);
  std::vector<Ref> elements;
  const auto* array = value.As<PropertyArray>();
  const auto* set = value.As<PropertySet>();
  if (array || set) {
    for (const PropertyValue& element : array ? *array : set->members) {
      if (!element.Is<PropertyUnknown>()) elements.push_back(Value(element));
    }
    return array ? Array(elements) : Set(elements);
  }
  std::vector<std::pair<Ref, Ref>> members;
  const auto* dictionary = value.As<PropertyDictionary>();
  if (!dictionary) return Dictionary(members);  // a value that is not shown, alone: an empty dictionary
  for (const auto& [key, member] : *dictionary) {
    if (member.Is<PropertyUnknown>()) continue;  // a property list holds no value that is not shown
    const Ref made = Value(member);  // before its key, in one fixed order (see Object in keyed_archive_writer.cpp)
    members.emplace_back(Text(key), made);
  }
  return Dictionary(members);
}

std::string BinaryPlistWriter::Finish(Ref top, PlistWidths widths) const {
  // Taken from the object count, one above the highest Ref: 256 objects get 2-byte references
  // although 255 would fit in one.
  const unsigned refWidth = WidthAtLeast(slots_.size(), widths.references);
  std::string out = "bplist00";
  std::vector<uint64_t> offsets;
  offsets.reserve(slots_.size());
  for (const Slot& slot : slots_) {
    offsets.push_back(out.size());
    if (!slot.container) {
      out.append(scalars_, slot.start, slot.length);
      continue;
    }
    out += MarkerWithCount(slot.marker, slot.marker == 0xD0 ? slot.length / 2 : slot.length);
    for (uint32_t i = 0; i < slot.length; ++i) AppendBigEndian(out, refs_[slot.start + i], refWidth);
  }
  const uint64_t tableOffset = out.size();
  // Each object starts before the table, so a width that holds the table's own offset holds every
  // entry.
  const unsigned offsetWidth = WidthAtLeast(tableOffset, widths.offsets);
  for (uint64_t offset : offsets) AppendBigEndian(out, offset, offsetWidth);
  // The trailer is 32 bytes: 6 zeros, the two widths, then object count, top object and table
  // offset in 8 bytes each. Readers find it from the end of the file, so nothing may follow it.
  out.append(6, '\0');
  out += static_cast<char>(offsetWidth);
  out += static_cast<char>(refWidth);
  AppendBigEndian(out, slots_.size(), 8);
  AppendBigEndian(out, top, 8);
  AppendBigEndian(out, tableOffset, 8);
  return out;
}

}  // namespace kzr::snapshot
