// Reading one binary property list with the snapshot reader (ReadPropertyList) and with
// libplist's plist_from_bin, and judging whether the two agree: both refuse it, or both accept
// it with the same values. Where libplist 2.2 and the format part ways, the reader follows the
// format and the judgement allows that difference, and only that one:
//  - objects that share bytes or lie outside the object area (in the header, the offset table
//    or the trailer), offsets or references of no width from 1 to 8 bytes, and an object count,
//    top object or table offset beyond the file (libplist reads these 64-bit numbers of the
//    trailer as 32 bits) are refused by the reader; libplist reads them (where it needs no
//    reference);
//  - a 16-byte integer (or UID, or length) beyond 64 bits, and a length given by an integer of
//    more than 16 bytes (which libplist refuses as an integer), are refused by the reader;
//    libplist keeps the low 64 bits and reads such lengths;
//  - UTF-8 text (marker 0111) and ordered sets (1011), which the format's table lists, and
//    UTF-16 text of no characters are read by the reader as text and as arrays; libplist
//    refuses them;
//  - libplist ends ASCII text at its first NUL byte, which the reader keeps (and its dictionary
//    iteration stops the process at a key that holds one: such lists are compared only in
//    being read); where the reader reads a broken sequence as U+FFFD (an unpaired UTF-16
//    surrogate), libplist's text is not compared: it drops such surrogates or pairs them across
//    the characters between them;
//  - libplist holds dates as 32-bit whole seconds and microseconds, with the microseconds
//    positive even before 2001; the reader keeps the format's double.
// Lists beyond the reader's own bounds (nesting deeper than 512, shared objects expanding to too
// many values) are not given to libplist, which has no bound and would recurse or expand without
// end. Used by the differential test and the differential fuzz target; needs no GoogleTest.
#ifndef KZR_TESTS_SNAPSHOT_PLIST_DIFFERENTIAL_H
#define KZR_TESTS_SNAPSHOT_PLIST_DIFFERENTIAL_H

#include <string>
#include <string_view>

namespace kzr::snapshot_test {

struct PlistComparison {
  bool agree = false;
  std::string account;  // what each reader gave, or which allowed difference applied
};

// `bytes` start with "bplist00".
PlistComparison CompareWithLibplist(std::string_view bytes);

}  // namespace kzr::snapshot_test

#endif
