// The host's string record and string-data record, in the i386 layout that plug-ins read
// directly: storage block at byte 4 (text from its second byte), length at 12, encoding at 16;
// the string-data record's text address in word 0 and byte length in word 1. A freed record
// stays in quarantine a while with its storage word on a page that faults when read.
#ifndef KZR_HOST_STRINGS_HOST_STRING_RECORD_H
#define KZR_HOST_STRINGS_HOST_STRING_RECORD_H

#include <cstddef>
#include <cstdint>

namespace kzr::host {

struct HostString {
  int32_t lockCount;  // the string is freed when this drops to 0
  char* storage;      // a host-private byte, the text, then one byte that is zero or not
  int32_t textRoom;   // bytes of text the storage block holds; never changed after creation
  int32_t length;     // bytes of text; tests may forge it, readers check it against textRoom
  uint32_t encoding;  // Core Foundation numbering
  uint32_t zeroAfter; // 1 when the byte after the text is zero; converted text follows suit
  uint32_t serial;    // creation order, named in misuse reports
};

// The byte the host puts right after text that is not to be followed by a zero byte.
constexpr char kNotZeroAfterByte = 'Z';

// Filled by "PluginGetStringData", handed back to "PluginDisposeStringData".
struct StringDataRecord {
  const void* data;
  int32_t length;
  uint32_t hostPrivate[3];
};

static_assert(sizeof(void*) == 4, "the host process is 32-bit");
static_assert(offsetof(HostString, storage) == 4, "storage block address at byte 4");
static_assert(offsetof(HostString, length) == 12, "byte length at byte 12");
static_assert(offsetof(HostString, encoding) == 16, "encoding at byte 16");
static_assert(sizeof(StringDataRecord) == 20, "string-data record is 20 bytes");
static_assert(offsetof(StringDataRecord, length) == 4, "string-data length in word 1");

}  // namespace kzr::host

#endif
