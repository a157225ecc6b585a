// Outstanding string-data records, keyed by the record's address so that a record handed back
// twice, or one that was never filled, is found without reading it.
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "host_string.h"
#include "string_books.h"
#include "string_data.h"

namespace kzr::host {
namespace {

struct HandedOutText {
  char* buffer;
  int32_t length;
};

std::unordered_map<const StringDataRecord*, HandedOutText>& Outstanding() {
  static auto* outstanding = new std::unordered_map<const StringDataRecord*, HandedOutText>();
  return *outstanding;
}

}  // namespace

// Hands over a malloc'd buffer that stays the host's until TakeBackStringData.
bool HandOutStringData(StringDataRecord* record, const std::string& text, bool zeroAfter, const char* caller) {
  if (Outstanding().count(record) != 0) {
    ReportStringMisuse(caller, record, "is a string-data record not handed back yet");
    return false;
  }
  char* buffer = static_cast<char*>(std::malloc(text.size() + 1));
  if (!buffer) return false;
  std::memcpy(buffer, text.data(), text.size());
  buffer[text.size()] = zeroAfter ? '\0' : kNotZeroAfterByte;
  const auto length = static_cast<int32_t>(text.size());
  Outstanding().emplace(record, HandedOutText{buffer, length});
  *record = StringDataRecord{buffer, length, {0, 0, 0}};
  return true;
}

// Frees the buffer handed out in `record`.
void TakeBackStringData(StringDataRecord* record, const char* caller) {
  auto found = Outstanding().find(record);
  if (found == Outstanding().end()) {
    ReportStringMisuse(caller, record, "is not an outstanding string-data record");
    return;
  }
  const HandedOutText handedOut = found->second;
  Outstanding().erase(found);
  if (record->data != handedOut.buffer || record->length != handedOut.length)
    ReportStringMisuse(caller, record, "is a string-data record changed since it was filled");
  std::free(handedOut.buffer);
  *record = StringDataRecord{};
}

size_t OutstandingStringDataCount() { return Outstanding().size(); }

}  // namespace kzr::host
