// The string-data records that "PluginGetStringData" fills and "PluginDisposeStringData" hands
// back: the host owns the text buffer in between and counts the records outstanding.
#ifndef KZR_HOST_STRINGS_STRING_DATA_H
#define KZR_HOST_STRINGS_STRING_DATA_H

#include <string>

#include "host_string_record.h"

namespace kzr::host {

// Fills `record` with a buffer the host owns holding `text`, followed by a zero byte when
// `zeroAfter`, until the record is handed back. False, with the record untouched, when memory
// runs out or `record` is still outstanding (reported as a misuse of `caller`).
bool HandOutStringData(StringDataRecord* record, const std::string& text, bool zeroAfter, const char* caller);

// Frees the buffer that `record` holds and clears the record. A record that is not outstanding
// is reported and left alone; one whose text address or length was changed is reported and
// freed all the same.
void TakeBackStringData(StringDataRecord* record, const char* caller);

}  // namespace kzr::host

#endif
