// The snapshots' load warnings as one JSON line on stderr, beside the JSON a command writes:
// {"warnings": [{"file": FILE, "warning": "line N: ..."}, ...]}, each whole, in the loader's order.
#ifndef KZR_TOOLS_KZR_IOREG_JSON_LOAD_WARNINGS_WRITER_H
#define KZR_TOOLS_KZR_IOREG_JSON_LOAD_WARNINGS_WRITER_H

#include <ostream>
#include <vector>

#include "loading/snapshot_arguments.h"

namespace kzr::ioreg {

// Writes nothing where there are none.
void WriteLoadWarningsJson(const std::vector<LoadWarning>& warnings, std::ostream& err);

}  // namespace kzr::ioreg

#endif
