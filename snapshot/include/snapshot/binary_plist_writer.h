// Building a binary property list ("bplist00") object by object: scalars are stored once per
// distinct value, containers list references to what was added before them. Integers, offsets
// and references take the smallest of 1, 2, 4 and 8 bytes that holds them unless another width
// is asked for; reals take 8 bytes unless 4 are.
#ifndef KZR_SNAPSHOT_BINARY_PLIST_WRITER_H
#define KZR_SNAPSHOT_BINARY_PLIST_WRITER_H

#include <snapshot/property_value.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kzr::snapshot {

// Widths in bytes of the offset table's entries and of object references (1 to 8; 0: the
// smallest that holds them; a width too small for the list is widened).
struct PlistWidths {
  unsigned offsets = 0;
  unsigned references = 0;
};

class BinaryPlistWriter {
 public:
  using Ref = uint32_t;

  Ref Text(std::string_view utf8);  // ASCII or, when it has other characters, UTF-16
  // `width`: 1, 2, 4, 8 or 16 bytes (0: the smallest; negative values take 8). A 16-byte integer
  // holds the value's bit pattern as an unsigned 64-bit value.
  Ref Integer(int64_t value, unsigned width = 0);
  Ref Real(double value, unsigned width = 8);  // 4 bytes: as a float
  Ref Date(double secondsSince2001);
  Ref Boolean(bool value);
  Ref Uid(uint64_t value);
  Ref Data(std::string_view bytes);
  Ref Array(const std::vector<Ref>& elements);
  Ref Set(const std::vector<Ref>& elements);
  Ref Dictionary(const std::vector<std::pair<Ref, Ref>>& members);
  // A whole property tree.
  Ref Value(const PropertyValue& value);

  // The property list with `top` as its top object.
  std::string Finish(Ref top, PlistWidths widths = {}) const;

 private:
  struct Slot {
    bool container;
    uint8_t marker;   // containers: 0xA0, 0xC0 or 0xD0
    uint32_t start;   // into scalars_ or refs_
    uint32_t length;  // bytes, or references (a dictionary's keys then values)
  };

  Ref Scalar(std::string encoded);
  Ref Container(uint8_t marker, std::vector<Ref> refs);

  std::vector<Slot> slots_;
  std::string scalars_;
  std::vector<Ref> refs_;
  std::unordered_map<std::string, Ref> scalarIndex_;
};

}  // namespace kzr::snapshot

#endif
