// Writing Core Foundation values as ioreg's text shows them.
#include "reader/cf_value_text.h"

#include "reader/cf_elements.h"

#include <snapshot/data_as_text.h>

#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <vector>

namespace kzr::ioreg {
namespace {

// The text in UTF-8 up to its first U+0000 (ioreg prints it as a C string); false when it does
// not convert, which ioreg shows as nothing.
bool AppendText(std::string& out, CFStringRef text) {
  // The maximum size leaves out the terminator, hence the extra byte. For a text too long to size,
  // the call gives kCFNotFound (-1), the sum is 0 and the buffer falls back to one byte.
  const CFIndex size = CFStringGetMaximumSizeForEncoding(CFStringGetLength(text), kCFStringEncodingUTF8) + 1;
  std::vector<char> buffer(static_cast<size_t>(size > 0 ? size : 1));
  if (!CFStringGetCString(text, buffer.data(), static_cast<CFIndex>(buffer.size()), kCFStringEncodingUTF8)) return false;
  out += '"';
  out += buffer.data();
  out += '"';
  return true;
}

// Writes the shortest digits that read back as the same double. A whole number such as 2 comes out
// as "2" and gets ".0" so that it still reads as a real; 1e+20 has its "e" already, and infinities
// and NaN stay bare.
void AppendReal(std::string& out, double real) {
  char text[64];
  const auto written = std::to_chars(text, text + sizeof text, real);
  const std::string shown(text, written.ptr);
  out += shown;
  if (std::isfinite(real) && shown.find_first_of(".e") == std::string::npos) out += ".0";
}

// Integers as their 64 bits unsigned, as ioreg prints every number.
void AppendNumber(std::string& out, CFNumberRef number, bool hex) {
  if (CFNumberIsFloatType(number)) {
    double real = 0;
    CFNumberGetValue(number, kCFNumberFloat64Type, &real);
    return AppendReal(out, real);
  }
  // Read signed and printed unsigned: -1 shows as 18446744073709551615, or 0xffffffffffffffff in
  // hex.
  int64_t integer = 0;
  CFNumberGetValue(number, kCFNumberSInt64Type, &integer);
  char text[24];
  std::snprintf(text, sizeof text, hex ? "0x%" PRIx64 : "%" PRIu64, static_cast<uint64_t>(integer));
  out += text;
}

// The strings of text data, each quoted, "," between them; the NULs after the last are padding.
void AppendDataText(std::string& out, const UInt8* bytes, CFIndex length) {
  // True while a quote is open. The bytes a, NUL, b, NUL, NUL give "a","b": the first NUL closes
  // a, b opens with a comma because its index is above 0, and the second NUL in a row ends the
  // loop.
  bool quoted = false;
  for (CFIndex index = 0; index < length; ++index) {
    if (bytes[index] != 0) {
      if (!quoted) out += index > 0 ? ",\"" : "\"";
      quoted = true;
      out += static_cast<char>(bytes[index]);
    } else if (quoted) {
      quoted = false;
      out += '"';
    } else {
      break;
    }
  }
  // Text whose last byte is not NUL leaves the loop with its quote still open.
  if (quoted) out += '"';
}

// With `hex` set even printable text is written as digits, two a byte with the high half first, so
// that byte 10 gives "0a".
void AppendData(std::string& out, CFDataRef data, bool hex) {
  const UInt8* bytes = CFDataGetBytePtr(data);
  const CFIndex length = CFDataGetLength(data);
  out += '<';
  if (!hex && snapshot::IsShownAsTexts(std::string_view(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length)))) {
    AppendDataText(out, bytes, length);
  } else {
    static constexpr char kDigits[] = "0123456789abcdef";
    for (CFIndex index = 0; index < length; ++index) {
      out += kDigits[bytes[index] >> 4];
      out += kDigits[bytes[index] & 0x0F];
    }
  }
  out += '>';
}

// What AppendMember needs between calls, handed through the untyped context pointer of
// CFDictionaryApplyFunction.
struct Inline {
  std::string* out;
  bool hex;
  bool first = true;
};

// Called once for each pair; `first` keeps the comma off the first one. Keys go through
// AppendIoregValue like values, which puts the quotes around a string key.
void AppendMember(const void* key, const void* value, void* context) {
  Inline& into = *static_cast<Inline*>(context);
  if (!into.first) *into.out += ',';
  into.first = false;
  AppendIoregValue(*into.out, key, into.hex);
  *into.out += '=';
  AppendIoregValue(*into.out, value, into.hex);
}

// The elements between `open` and `close`, "," between them.
void AppendElements(std::string& out, const std::vector<const void*>& elements, char open, char close, bool hex) {
  out += open;
  for (size_t index = 0; index < elements.size(); ++index) {
    if (index > 0) out += ',';
    AppendIoregValue(out, elements[index], hex);
  }
  out += close;
}

}  // namespace

// Chooses the form by the CF type id, and containers come back here for each element. A value that
// cannot be shown appends nothing, but its separators remain: an array of 1, an unknown type and 2
// shows as (1,,2).
void AppendIoregValue(std::string& out, CFTypeRef value, bool hex) {
  if (value == nullptr) return;
  const CFTypeID type = CFGetTypeID(value);
  if (type == CFStringGetTypeID()) {
    AppendText(out, static_cast<CFStringRef>(value));
  } else if (type == CFNumberGetTypeID()) {
    AppendNumber(out, static_cast<CFNumberRef>(value), hex);
  } else if (type == CFBooleanGetTypeID()) {
    out += CFBooleanGetValue(static_cast<CFBooleanRef>(value)) ? "Yes" : "No";
  } else if (type == CFDataGetTypeID()) {
    AppendData(out, static_cast<CFDataRef>(value), hex);
  } else if (type == CFArrayGetTypeID()) {
    AppendElements(out, ElementsOf(value), '(', ')', hex);
  } else if (type == CFSetGetTypeID()) {
    AppendElements(out, ElementsOf(value), '[', ']', hex);
  } else if (type == CFDictionaryGetTypeID()) {
    // Each dictionary has its own state, so a nested one starts without a comma and leaves the
    // outer one's `first` alone.
    Inline into{&out, hex};
    out += '{';
    CFDictionaryApplyFunction(static_cast<CFDictionaryRef>(value), AppendMember, &into);
    out += '}';
  } else if (type == CFDateGetTypeID()) {
    out += "<date ";
    // The absolute time is in seconds since the start of 2001 GMT.
    AppendReal(out, CFDateGetAbsoluteTime(static_cast<CFDateRef>(value)));
    out += '>';
  }
}

}  // namespace kzr::ioreg
