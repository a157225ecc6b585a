// Binary property lists put together byte by byte, for the lists that no writer makes: damaged
// ones, and objects in any order or overlapping.
#ifndef KZR_TESTS_SNAPSHOT_RAW_PLIST_H
#define KZR_TESTS_SNAPSHOT_RAW_PLIST_H

#include <cstdint>
#include <string>
#include <vector>

namespace kzr::snapshot_test {

struct RawPlist {
  std::vector<std::string> objects;  // each encoded in full, references of `refWidth` bytes
  uint64_t top = 0;
  unsigned offsetWidth = 1;
  unsigned refWidth = 1;
  std::vector<uint64_t> offsets;     // the offset table; empty: where the objects are written

  // "bplist00", the objects in order, the offset table and the trailer.
  std::string Bytes() const;
};

// `value` as `width` bytes, big-endian.
std::string BigEndianBytes(uint64_t value, unsigned width);
// An array (marker 0xA0) of references of one byte each.
std::string ArrayOfRefs(const std::vector<uint8_t>& refs);

}  // namespace kzr::snapshot_test

#endif
