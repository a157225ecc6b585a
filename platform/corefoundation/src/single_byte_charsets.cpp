// The upper halves (bytes 0x80 to 0xFF) of the single-byte character sets; their lower halves
// are ASCII.
#include "single_byte_charsets.h"

#include <array>
#include <type_traits>

#include <standin/mac_roman.h>

namespace kzr::cf {
namespace {

using UpperHalf = std::array<UniChar, 128>;
static_assert(std::is_same_v<UniChar, uint16_t>);

constexpr const UpperHalf& kMacRoman = kzr::standin::kMacRomanUpperHalf;

// Windows Latin 1 differs from ISO Latin 1 only in bytes 0x80 to 0x9F.
constexpr std::array<UniChar, 32> kWindowsLatin1Row8And9 = {
    0x20AC, 0x0000, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x0000, 0x017D, 0x0000, 0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x0000, 0x017E, 0x0178,
};

// The Latin 1 upper half, with bytes 0x80 to 0x9F taken from `row8And9` when given.
constexpr UpperHalf LatinUpperHalf(const std::array<UniChar, 32>* row8And9) {
  UpperHalf half{};
  for (int i = 0; i < 128; ++i) half[i] = (row8And9 && i < 32) ? (*row8And9)[i] : static_cast<UniChar>(0x80 + i);
  return half;
}

constexpr UpperHalf kISOLatin1 = LatinUpperHalf(nullptr);
constexpr UpperHalf kWindowsLatin1 = LatinUpperHalf(&kWindowsLatin1Row8And9);

}  // namespace

const UniChar* SingleByteUpperHalf(CFStringEncoding encoding, bool* isSingleByte) {
  *isSingleByte = true;
  switch (encoding) {
    case kCFStringEncodingASCII:
      return nullptr;
    case kCFStringEncodingMacRoman:
      return kMacRoman.data();
    case kCFStringEncodingISOLatin1:
      return kISOLatin1.data();
    case kCFStringEncodingWindowsLatin1:
      return kWindowsLatin1.data();
  }
  *isSingleByte = false;
  return nullptr;
}

}  // namespace kzr::cf
