// Host values in JSON, the form every command writes them in and readers of the browser's JSON
// rely on: nil is null; every other value is an object of one member naming its kind:
//   {"String": "text"}  {"Integer": n}  {"Int64": n}  {"Boolean": true}
//   {"Double": x}, with "nan", "inf" and "-inf" as strings
//   {"Date": "YYYY-MM-DD hh:mm:ss"}  {"MemoryBlock": "lowercase hex"}  {"FolderItem": "/posix/path"}
//   {"Array": [values]}  {"Dictionary": [[key, value], ...]} in the host Dictionary's order
//   {"Wrapper": "ClassName"} for a sibling wrapper
#ifndef KZR_TOOLS_KZR_IOREG_JSON_VALUE_JSON_WRITER_H
#define KZR_TOOLS_KZR_IOREG_JSON_VALUE_JSON_WRITER_H

#include "json/writer.h"
#include "reader/received_value.h"

namespace kzr::ioreg {

void WriteValueJson(const ReceivedValue& value, JsonWriter& json);

}  // namespace kzr::ioreg

#endif
