// What diff found, in JSON:
//   {"removed": [PATH...], "added": [PATH...],
//    "changed": [{"path", "removed": [CHANGE...], "added": [CHANGE...], "changed": [CHANGE...]}]}
// one record a change of the entry's properties, as the text's lines give them, in their order:
//   removed, added: {"keyPath": KEYS, "value": value}, or for a set's member
//                   {"keyPath": KEYS, "member": "as ioreg shows it"}
//   changed:        {"keyPath": KEYS, "before": value, "after": value}
// KEYS: the property's key and each Dictionary key below it in the value form, each array index
// a number. Values in the value form of value_json_writer.h.
#ifndef KZR_TOOLS_KZR_IOREG_JSON_DIFF_WRITER_H
#define KZR_TOOLS_KZR_IOREG_JSON_DIFF_WRITER_H

#include <vector>

#include "comparison/listing_comparison.h"
#include "json/writer.h"

namespace kzr::ioreg {

void WriteDiffJson(const std::vector<EntryChange>& changes, JsonWriter& json);

}  // namespace kzr::ioreg

#endif
