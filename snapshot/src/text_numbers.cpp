// Numbers as ioreg's text prints them.
#include "text_numbers.h"

namespace kzr::snapshot {

namespace {

// Reads a number digit by digit and gives nothing at all if one character or the size is wrong.
// DigitValue's 99 exceeds both bases, so one comparison refuses letters and other characters
// alike.
int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 99;
}

}  // namespace

std::optional<uint64_t> UnsignedNumber(std::string_view digits, unsigned base) {
  if (digits.empty()) return std::nullopt;
  uint64_t value = 0;
  for (char c : digits) {
    const unsigned digit = static_cast<unsigned>(DigitValue(c));
    // Tested before multiplying, which would wrap: 18446744073709551615 passes, but with a last
    // digit of 6 the limit falls to 1844674407370955160, one below value.
    if (digit >= base || value > (UINT64_MAX - digit) / base) return std::nullopt;
    value = value * base + digit;
  }
  return value;
}

std::optional<uint64_t> DecimalOrHex(std::string_view text) {
  // A bare "0x" falls through to decimal and fails at the "x".
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) return UnsignedNumber(text.substr(2), 16);
  return UnsignedNumber(text, 10);
}

}  // namespace kzr::snapshot
