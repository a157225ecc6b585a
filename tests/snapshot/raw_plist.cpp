// Binary property lists put together byte by byte.
#include "raw_plist.h"

namespace kzr::snapshot_test {

// Encodes property lists from parts without checking that they fit together, so a test can give
// wrong offsets, references or widths and still get a file.
std::string BigEndianBytes(uint64_t value, unsigned width) {
  std::string out;
  for (unsigned i = width; i-- > 0;) out += static_cast<char>(i < 8 ? (value >> (8 * i)) & 0xFF : 0);
  return out;
}

std::string ArrayOfRefs(const std::vector<uint8_t>& refs) {
  // The count shares the marker byte, so this form holds at most 14 references; 0xAF would
  // announce a separate count.
  std::string out(1, static_cast<char>(0xA0 | refs.size()));
  for (uint8_t ref : refs) out += static_cast<char>(ref);
  return out;
}

std::string RawPlist::Bytes() const {
  std::string out = "bplist00";
  std::vector<uint64_t> table = offsets;
  for (const std::string& object : objects) {
    if (offsets.empty()) table.push_back(out.size());
    out += object;
  }
  const uint64_t tableOffset = out.size();
  for (uint64_t offset : table) out += BigEndianBytes(offset, offsetWidth);
  out += std::string(6, '\0') + static_cast<char>(offsetWidth) + static_cast<char>(refWidth);
  out += BigEndianBytes(table.size(), 8) + BigEndianBytes(top, 8) + BigEndianBytes(tableOffset, 8);
  return out;
}

}  // namespace kzr::snapshot_test
