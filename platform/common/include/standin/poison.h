// The poison that the I/O Kit and File Manager stand-ins write into every out-parameter of a call
// that fails: each byte 0xA5, so a handle or a count reads 0xA5A5A5A5 (not 0, and never a handle
// the I/O Kit stand-in hands out), a pointer an odd address where no object starts, and a text
// buffer a text as long as the buffer allows (a zero in its last byte only) of bytes that no
// well-formed text holds. A caller that looks at what a failed call left behind reads it, and the
// stand-ins and the host report it where it comes back.
#ifndef KZR_STANDIN_POISON_H
#define KZR_STANDIN_POISON_H

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace kzr::standin {

inline constexpr uint8_t kPoisonByte = 0xA5;
inline constexpr uint32_t kPoisonWord = 0xA5A5A5A5;

// Fills the `size` bytes at `output` with the poison; nothing for a null output.
inline void FillWithPoison(void* output, size_t size) {
  if (output != nullptr) std::memset(output, kPoisonByte, size);
}

// Fills the text buffer of `size` bytes at `buffer` (none when null or empty) with a text of the
// poison: every byte but the last, which is zero.
inline void FillTextWithPoison(char* buffer, size_t size) {
  if (buffer == nullptr || size == 0) return;
  std::memset(buffer, kPoisonByte, size - 1);
  buffer[size - 1] = '\0';
}

// Fills `*output` (when there is one) with the poison when `failed`.
template <typename Output>
void PoisonWhenFailed(bool failed, Output* output) {
  if (failed) FillWithPoison(output, sizeof *output);
}

// True when the `size` bytes at `record` (at least 4) are all poison: what a failed call left.
inline bool IsPoison(const void* record, size_t size) {
  if (record == nullptr || size < 4) return false;
  const auto* byte = static_cast<const uint8_t*>(record);
  for (size_t i = 0; i < size; ++i) {
    if (byte[i] != kPoisonByte) return false;
  }
  return true;
}

}  // namespace kzr::standin

#endif
