// What the ioreg tests wait for: the loader reads the quirky dumps' value forms (values shown as
// nothing, sets, quoted and hand-edited data) once it reads them; until then those rows are
// skipped, saying so.
#ifndef KZR_TESTS_BROWSER_IOREG_ROUND_TRIP_FLAGS_H
#define KZR_TESTS_BROWSER_IOREG_ROUND_TRIP_FLAGS_H

namespace kzr::browser_test {

constexpr bool kLoaderReadsQuirkyDumps = true;

}  // namespace kzr::browser_test

#endif
