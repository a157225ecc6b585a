// Decoding entry names into UTF-16 with utf8proc, and the FSSpec's cut names: as many whole
// UTF-8 characters as fit before "#" and the node ID in hexadecimal within 63 bytes.
#include "names.h"

#include <utf8proc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kzr::fm {
namespace {

constexpr size_t kLongestSpecName = 63;

// Appends `codePoint` in UTF-16; false when it does not fit in the 255 units.
bool AppendUnit(utf8proc_int32_t codePoint, HFSUniStr255* name) {
  size_t units = codePoint >= 0x10000 ? 2 : 1;
  if (name->length + units > 255) return false;
  if (units == 1) {
    name->unicode[name->length++] = static_cast<UniChar>(codePoint);
    return true;
  }
  codePoint -= 0x10000;
  name->unicode[name->length++] = static_cast<UniChar>(0xD800 + (codePoint >> 10));
  name->unicode[name->length++] = static_cast<UniChar>(0xDC00 + (codePoint & 0x3FF));
  return true;
}

// The length of the longest start of `bytes` within `limit` bytes that ends between characters.
size_t WholeCharacters(const std::string& bytes, size_t limit) {
  size_t length = std::min(limit, bytes.size());
  while (length > 0 && length < bytes.size() && (static_cast<unsigned char>(bytes[length]) & 0xC0) == 0x80) --length;
  return length;
}

}  // namespace

OSErr UnicodeName(const std::string& bytes, HFSUniStr255* name) {
  HFSUniStr255 decoded;
  decoded.length = 0;
  const auto* next = reinterpret_cast<const utf8proc_uint8_t*>(bytes.data());
  utf8proc_ssize_t left = static_cast<utf8proc_ssize_t>(bytes.size());
  while (left > 0) {
    utf8proc_int32_t codePoint = 0;
    utf8proc_ssize_t used = utf8proc_iterate(next, left, &codePoint);
    if (used <= 0) return paramErr;
    if (!AppendUnit(codePoint, &decoded)) return errFSNameTooLong;
    next += used;
    left -= used;
  }
  std::memcpy(name, &decoded, sizeof decoded);
  return noErr;
}

void SpecName(const std::string& bytes, UInt32 nodeID, Str63 name) {
  std::string kept = bytes;
  if (kept.size() > kLongestSpecName) {
    char mark[16];
    int markLength = std::snprintf(mark, sizeof mark, "#%X", static_cast<unsigned>(nodeID));
    kept = bytes.substr(0, WholeCharacters(bytes, kLongestSpecName - static_cast<size_t>(markLength))) + mark;
  }
  std::memset(name, 0, sizeof(Str63));
  name[0] = static_cast<unsigned char>(kept.size());
  std::memcpy(name + 1, kept.data(), kept.size());
}

std::string SpecNameBytes(const Str63 name, UInt32* markedNodeID) {
  std::string bytes(reinterpret_cast<const char*>(name + 1), std::min<size_t>(name[0], kLongestSpecName));
  *markedNodeID = 0;
  size_t mark = bytes.rfind('#');
  if (mark != std::string::npos && mark + 1 < bytes.size()) {
    char* end = nullptr;
    unsigned long nodeID = std::strtoul(bytes.c_str() + mark + 1, &end, 16);
    if (*end == '\0' && bytes.find_first_not_of("0123456789ABCDEF", mark + 1) == std::string::npos) {
      *markedNodeID = static_cast<UInt32>(nodeID);
    }
  }
  return bytes;
}

}  // namespace kzr::fm
