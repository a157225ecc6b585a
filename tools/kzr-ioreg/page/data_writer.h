// The data of the registry page: one JSON object, read through the plug-in's members as the
// other commands read it.
//
//   {"title": "sample-mac.ioreg",
//    "planes": [{"name": "IOService", "root": NODE}, ...],
//    "properties": [LIST, ...],
//    "drives": {"counters": [KEY, ...], "drives": [DRIVE, ...]},
//    "gpu": [ACCELERATOR, ...]}
//
// where NODE is a node as `tree --json` writes it, with "children" to every depth, its
// "dataCount", "component" where what `tree` shows for it is more than its name ("PCI0@0"), and
// as "properties" the number of its Properties in the top-level list of lists
// (each LIST in the JSON value form of json/value_json_writer.h, each distinct one once). The planes
// are those of the registry whose root has children in them, in the registry's order. KEY is a
// counter's key text and DRIVE a driver as `drives --json` writes it (statistics/drive_statistics.h);
// ACCELERATOR an accelerator with its statistics as `gpu --json` writes it (statistics/accelerator_statistics.h).
#ifndef KZR_TOOLS_KZR_IOREG_PAGE_DATA_WRITER_H
#define KZR_TOOLS_KZR_IOREG_PAGE_DATA_WRITER_H

#include <string>

#include "json/writer.h"
#include "reader/registry_reader.h"

namespace kzr::ioreg {

// Writes the whole object to `json`. A host exception raised on the way ends it by
// HostExceptionSeen.
void WritePageData(RegistryReader& reader, const std::string& title, JsonWriter& json);

}  // namespace kzr::ioreg

#endif
