// A registry for the page's property panel and search: one entry, "Values", whose properties hold
// every kind of value the plug-in hands out from a snapshot, with the edge of each: doubles whose
// shortest text is fixed or scientific, 64-bit integers beyond what a double holds exactly, data
// as hex and as runs of strings, dates, nil values (empty strings and data), nested containers,
// keys that sort apart by code point and not by UTF-16 unit. Its sibling "Other" holds one text
// that no name, class or key has.
#ifndef KZR_TESTS_PAGE_VALUE_KINDS_REGISTRY_H
#define KZR_TESTS_PAGE_VALUE_KINDS_REGISTRY_H

#include <snapshot/registry_model.h>

namespace kzr::page_test {

snapshot::RegistryModel MakeValueKindsRegistry();

}  // namespace kzr::page_test

#endif
