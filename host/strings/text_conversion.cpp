// Text conversion through glibc's iconv. Descriptors are opened once per pair of encodings and
// kept for the life of the process; all the encodings the host knows are stateless, so a
// descriptor needs only a reset before each use.
#include <cerrno>
#include <iconv.h>
#include <map>
#include <utility>

#include "host_string.h"
#include "text_conversion.h"

namespace kzr::host {
namespace {

#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr const char* kHostUTF16 = "UTF-16LE";
constexpr const char* kHostUTF32 = "UTF-32LE";
#else
constexpr const char* kHostUTF16 = "UTF-16BE";
constexpr const char* kHostUTF32 = "UTF-32BE";
#endif

const iconv_t kNoDescriptor = reinterpret_cast<iconv_t>(-1);

// The iconv name of a known encoding, NULL for any other value.
const char* IconvName(uint32_t encoding) {
  switch (encoding) {
    case kEncodingMacRoman: return "MACINTOSH";
    case kEncodingUTF16: return kHostUTF16;
    case kEncodingISOLatin1: return "ISO-8859-1";
    case kEncodingWindowsLatin1: return "CP1252";
    case kEncodingASCII: return "ASCII";
    case kEncodingUnspecified: return "ASCII";
    case kEncodingUTF8: return "UTF-8";
    case kEncodingUTF32: return kHostUTF32;
    default: return nullptr;
  }
}

// The cached descriptor from one known encoding to another, kNoDescriptor when there is none.
iconv_t Descriptor(uint32_t from, uint32_t to) {
  static auto* descriptors = new std::map<std::pair<uint32_t, uint32_t>, iconv_t>();
  auto found = descriptors->find({from, to});
  if (found != descriptors->end()) return found->second;
  const char* fromName = IconvName(from);
  const char* toName = IconvName(to);
  if (!fromName || !toName) return kNoDescriptor;
  iconv_t descriptor = iconv_open(toName, fromName);
  if (descriptor != kNoDescriptor) descriptors->emplace(std::make_pair(from, to), descriptor);
  return descriptor;
}

size_t InitialRoom(int32_t length) { return static_cast<size_t>(length) * 2 + 16; }

}  // namespace

bool ConvertText(StringText text, uint32_t from, uint32_t to, std::string* converted) {
  iconv_t descriptor = Descriptor(from, to);
  if (descriptor == kNoDescriptor) return false;
  iconv(descriptor, nullptr, nullptr, nullptr, nullptr);
  std::string buffer(InitialRoom(text.length), '\0');
  char* in = const_cast<char*>(text.bytes);
  size_t inLeft = static_cast<size_t>(text.length);
  size_t used = 0;
  for (;;) {
    char* out = &buffer[used];
    size_t outLeft = buffer.size() - used;
    size_t result = iconv(descriptor, &in, &inLeft, &out, &outLeft);
    used = buffer.size() - outLeft;
    if (result != static_cast<size_t>(-1)) break;
    if (errno != E2BIG || used > static_cast<size_t>(kMaxStringLength)) return false;
    buffer.resize(buffer.size() * 2);
  }
  if (used > static_cast<size_t>(kMaxStringLength)) return false;
  buffer.resize(used);
  *converted = std::move(buffer);
  return true;
}

}  // namespace kzr::host
