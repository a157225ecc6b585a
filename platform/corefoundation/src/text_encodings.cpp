// Decoding bytes into UTF-16 and encoding UTF-16 into bytes, per encoding family: single-byte
// sets, UTF-8 (strict: no overlong forms, no surrogates), UTF-16 and UTF-32 in either byte order.
#include "text_encodings.h"

#include "single_byte_charsets.h"

namespace kzr::cf {
namespace {

constexpr bool kHostIsBigEndian = __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__;

enum class Family { kNone, kSingleByte, kUTF8, kUTF16, kUTF32 };

// The family of `encoding` and, for UTF-16 and UTF-32, its byte order (`honoursMark`: the order
// comes from a byte-order mark when there is one).
Family FamilyOf(CFStringEncoding encoding, bool* bigEndian, bool* honoursMark) {
  *bigEndian = kHostIsBigEndian;
  *honoursMark = false;
  switch (encoding) {
    case kCFStringEncodingUTF8:
      return Family::kUTF8;
    case kCFStringEncodingUTF16:
    case kCFStringEncodingUTF32:
      *honoursMark = true;
      return encoding == kCFStringEncodingUTF16 ? Family::kUTF16 : Family::kUTF32;
    case kCFStringEncodingUTF16BE:
    case kCFStringEncodingUTF32BE:
      *bigEndian = true;
      return encoding == kCFStringEncodingUTF16BE ? Family::kUTF16 : Family::kUTF32;
    case kCFStringEncodingUTF16LE:
    case kCFStringEncodingUTF32LE:
      *bigEndian = false;
      return encoding == kCFStringEncodingUTF16LE ? Family::kUTF16 : Family::kUTF32;
  }
  bool isSingleByte;
  SingleByteUpperHalf(encoding, &isSingleByte);
  return isSingleByte ? Family::kSingleByte : Family::kNone;
}

bool IsSurrogate(uint32_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

void AppendCodePoint(uint32_t codePoint, std::u16string* text) {
  if (codePoint < 0x10000) {
    text->push_back(static_cast<char16_t>(codePoint));
    return;
  }
  codePoint -= 0x10000;
  text->push_back(static_cast<char16_t>(0xD800 + (codePoint >> 10)));
  text->push_back(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
}

// The code point at `*index` (advanced past it); false for a lone surrogate.
bool NextCodePoint(const std::u16string& text, size_t* index, uint32_t* codePoint) {
  uint32_t unit = text[(*index)++];
  if (!IsSurrogate(unit)) {
    *codePoint = unit;
    return true;
  }
  if (unit >= 0xDC00 || *index == text.size()) return false;
  uint32_t low = text[*index];
  if (low < 0xDC00 || low > 0xDFFF) return false;
  ++*index;
  *codePoint = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
  return true;
}

bool DecodeSingleByte(const UInt8* bytes, size_t length, const UniChar* upperHalf, std::u16string* text) {
  for (size_t i = 0; i < length; ++i) {
    UniChar character = bytes[i] < 0x80 ? bytes[i] : upperHalf ? upperHalf[bytes[i] - 0x80] : 0;
    if (bytes[i] >= 0x80 && character == 0) return false;
    text->push_back(character);
  }
  return true;
}

bool EncodeSingleByte(const std::u16string& text, const UniChar* upperHalf, std::string* bytes) {
  for (char16_t character : text) {
    int byte = character < 0x80 ? character : -1;
    for (int i = 0; byte < 0 && upperHalf && i < 128; ++i) {
      if (upperHalf[i] == character) byte = 0x80 + i;
    }
    if (byte < 0) return false;
    bytes->push_back(static_cast<char>(byte));
  }
  return true;
}

// The length of the UTF-8 sequence that starts with `lead` and its smallest code point; 0 for a
// byte that starts none.
int UTF8SequenceLength(UInt8 lead, uint32_t* smallest) {
  int length = lead >= 0xC2 && lead <= 0xDF   ? 2
               : lead >= 0xE0 && lead <= 0xEF ? 3
               : lead >= 0xF0 && lead <= 0xF4 ? 4
                                              : 0;
  static const uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  *smallest = kSmallest[length];
  return length;
}

bool DecodeUTF8(const UInt8* bytes, size_t length, std::u16string* text) {
  for (size_t i = 0; i < length;) {
    if (bytes[i] < 0x80) {
      text->push_back(bytes[i++]);
      continue;
    }
    uint32_t smallest = 0;
    int sequence = UTF8SequenceLength(bytes[i], &smallest);
    if (sequence == 0 || length - i < static_cast<size_t>(sequence)) return false;
    uint32_t codePoint = bytes[i] & (0x7F >> sequence);
    for (int k = 1; k < sequence; ++k) {
      if ((bytes[i + k] & 0xC0) != 0x80) return false;
      codePoint = (codePoint << 6) | (bytes[i + k] & 0x3F);
    }
    if (codePoint < smallest || codePoint > 0x10FFFF || IsSurrogate(codePoint)) return false;
    AppendCodePoint(codePoint, text);
    i += sequence;
  }
  return true;
}

bool EncodeUTF8(const std::u16string& text, std::string* bytes) {
  for (size_t i = 0; i < text.size();) {
    uint32_t codePoint;
    if (!NextCodePoint(text, &i, &codePoint)) return false;
    if (codePoint < 0x80) {
      bytes->push_back(static_cast<char>(codePoint));
      continue;
    }
    int sequence = codePoint < 0x800 ? 2 : codePoint < 0x10000 ? 3 : 4;
    static const UInt8 kLeadMarks[] = {0, 0, 0xC0, 0xE0, 0xF0};
    bytes->push_back(static_cast<char>(kLeadMarks[sequence] | (codePoint >> (6 * (sequence - 1)))));
    for (int k = sequence - 2; k >= 0; --k) bytes->push_back(static_cast<char>(0x80 | ((codePoint >> (6 * k)) & 0x3F)));
  }
  return true;
}

uint32_t ReadUnit(const UInt8* bytes, size_t unitSize, bool bigEndian) {
  uint32_t unit = 0;
  for (size_t k = 0; k < unitSize; ++k)
    unit |= static_cast<uint32_t>(bytes[k]) << (8 * (bigEndian ? unitSize - 1 - k : k));
  return unit;
}

void WriteUnit(uint32_t unit, size_t unitSize, bool bigEndian, std::string* bytes) {
  for (size_t k = 0; k < unitSize; ++k) {
    bytes->push_back(static_cast<char>(unit >> (8 * (bigEndian ? unitSize - 1 - k : k))));
  }
}

// Decodes UTF-16 or UTF-32 (by `unitSize`); a byte-order mark decides the order when honoured.
bool DecodeWide(const UInt8* bytes, size_t length, size_t unitSize, bool bigEndian, bool honoursMark,
                bool externalRepresentation, std::u16string* text) {
  if (length % unitSize != 0) return false;
  size_t start = 0;
  if (honoursMark) {
    bool markedBigEndian = length >= unitSize && ReadUnit(bytes, unitSize, true) == 0xFEFF;
    bool markedLittleEndian = length >= unitSize && ReadUnit(bytes, unitSize, false) == 0xFEFF;
    if (markedBigEndian || markedLittleEndian) start = unitSize;
    bigEndian = markedBigEndian || (!markedLittleEndian && (externalRepresentation || bigEndian));
  }
  for (size_t i = start; i < length; i += unitSize) {
    uint32_t unit = ReadUnit(bytes + i, unitSize, bigEndian);
    if (unitSize == 2) {
      text->push_back(static_cast<char16_t>(unit));
    } else if (unit > 0x10FFFF || IsSurrogate(unit)) {
      return false;
    } else {
      AppendCodePoint(unit, text);
    }
  }
  return true;
}

bool EncodeWide(const std::u16string& text, size_t unitSize, bool bigEndian, std::string* bytes) {
  for (size_t i = 0; i < text.size();) {
    uint32_t unit = text[i];
    if (unitSize == 2) {
      ++i;
    } else if (!NextCodePoint(text, &i, &unit)) {
      return false;
    }
    WriteUnit(unit, unitSize, bigEndian, bytes);
  }
  return true;
}

}  // namespace

size_t EncodingUnitSize(CFStringEncoding encoding) {
  bool bigEndian, honoursMark;
  switch (FamilyOf(encoding, &bigEndian, &honoursMark)) {
    case Family::kNone:
      return 0;
    case Family::kUTF16:
      return 2;
    case Family::kUTF32:
      return 4;
    default:
      return 1;
  }
}

size_t MaxBytesPerUTF16Unit(CFStringEncoding encoding) {
  bool bigEndian, honoursMark;
  Family family = FamilyOf(encoding, &bigEndian, &honoursMark);
  return family == Family::kUTF8 ? 3 : EncodingUnitSize(encoding);
}

bool DecodeText(const UInt8* bytes, size_t length, CFStringEncoding encoding, bool externalRepresentation,
                std::u16string* text) {
  bool bigEndian, honoursMark, isSingleByte;
  switch (FamilyOf(encoding, &bigEndian, &honoursMark)) {
    case Family::kSingleByte:
      return DecodeSingleByte(bytes, length, SingleByteUpperHalf(encoding, &isSingleByte), text);
    case Family::kUTF8:
      return DecodeUTF8(bytes, length, text);
    case Family::kUTF16:
      return DecodeWide(bytes, length, 2, bigEndian, honoursMark, externalRepresentation, text);
    case Family::kUTF32:
      return DecodeWide(bytes, length, 4, bigEndian, honoursMark, externalRepresentation, text);
    case Family::kNone:
      break;
  }
  return false;
}

bool EncodeText(const std::u16string& text, CFStringEncoding encoding, std::string* bytes) {
  bool bigEndian, honoursMark, isSingleByte;
  switch (FamilyOf(encoding, &bigEndian, &honoursMark)) {
    case Family::kSingleByte:
      return EncodeSingleByte(text, SingleByteUpperHalf(encoding, &isSingleByte), bytes);
    case Family::kUTF8:
      return EncodeUTF8(text, bytes);
    case Family::kUTF16:
      return EncodeWide(text, 2, bigEndian, bytes);
    case Family::kUTF32:
      return EncodeWide(text, 4, bigEndian, bytes);
    case Family::kNone:
      break;
  }
  return false;
}

}  // namespace kzr::cf
