// The well-formedness test of UTF-8: each lead byte says how many continuation bytes follow and
// which range the first of them must lie in, so that overlong forms, surrogate values and code
// points above U+10FFFF are refused where they start.
#include "text/utf8_bytes.h"

namespace {

// What a lead byte asks of the bytes that follow it: how many, and the range of the first.
struct Sequence {
  int continuations;  // -1: the byte cannot start a sequence
  uint8_t firstLow;
  uint8_t firstHigh;
};

Sequence SequenceOf(uint8_t lead) {
  if (lead < 0x80) return {0, 0, 0};
  if (lead < 0xC2) return {-1, 0, 0};  // a continuation byte, or the lead of an overlong pair
  if (lead < 0xE0) return {1, 0x80, 0xBF};
  if (lead == 0xE0) return {2, 0xA0, 0xBF};  // not overlong
  if (lead == 0xED) return {2, 0x80, 0x9F};  // no surrogate value
  if (lead < 0xF0) return {2, 0x80, 0xBF};
  if (lead == 0xF0) return {3, 0x90, 0xBF};  // not overlong
  if (lead < 0xF4) return {3, 0x80, 0xBF};
  if (lead == 0xF4) return {3, 0x80, 0x8F};  // not above U+10FFFF
  return {-1, 0, 0};
}

bool IsContinuation(uint8_t byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

bool IsWellFormedUTF8(const void* bytes, int32_t length) {
  const auto* byte = static_cast<const uint8_t*>(bytes);
  for (int32_t i = 0; i < length;) {
    const Sequence sequence = SequenceOf(byte[i++]);
    if (sequence.continuations < 0 || sequence.continuations > length - i) return false;
    if (sequence.continuations == 0) continue;
    if (byte[i] < sequence.firstLow || byte[i] > sequence.firstHigh) return false;
    for (int k = 1; k < sequence.continuations; ++k) {
      if (!IsContinuation(byte[i + k])) return false;
    }
    i += sequence.continuations;
  }
  return true;
}
