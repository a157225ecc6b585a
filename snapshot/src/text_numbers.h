// Numbers as ioreg's text prints them: unsigned decimal or "0x" hex, up to 64 bits.
#ifndef KZR_SNAPSHOT_TEXT_NUMBERS_H
#define KZR_SNAPSHOT_TEXT_NUMBERS_H

#include <cstdint>
#include <optional>
#include <string_view>

namespace kzr::snapshot {

// `digits` in `base` (10 or 16), all of them digits; nothing when empty or beyond 64 bits.
std::optional<uint64_t> UnsignedNumber(std::string_view digits, unsigned base);

// Decimal, or hex after "0x"; nothing when it is neither or beyond 64 bits.
std::optional<uint64_t> DecimalOrHex(std::string_view text);

}  // namespace kzr::snapshot

#endif
