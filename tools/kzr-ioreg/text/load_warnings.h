// The snapshots' load warnings as text on stderr, each "kzr-ioreg: warning: FILE: line N: ...":
// whole, or each on one line of at most kWarningColumns columns, the file by its name alone and
// the text cut with "…" where it is longer, then one line saying how to see them whole.
#ifndef KZR_TOOLS_KZR_IOREG_TEXT_LOAD_WARNINGS_H
#define KZR_TOOLS_KZR_IOREG_TEXT_LOAD_WARNINGS_H

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "loading/snapshot_arguments.h"

namespace kzr::ioreg {

inline constexpr size_t kWarningColumns = 120;

void WriteLoadWarnings(const std::vector<LoadWarning>& warnings, bool whole, std::ostream& err);

// The line cut to `columns` columns (a column a UTF-8 character), at a space where one is near,
// ending in "…"; the line itself when it fits.
std::string CutToColumns(const std::string& line, size_t columns);

}  // namespace kzr::ioreg

#endif
