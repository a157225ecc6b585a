// The elements of a CF array, or the members of a CF set in the order it keeps them.
#ifndef KZR_TOOLS_KZR_IOREG_READER_CF_ELEMENTS_H
#define KZR_TOOLS_KZR_IOREG_READER_CF_ELEMENTS_H

#include <CoreFoundation/CoreFoundation.h>

#include <cstddef>
#include <vector>

namespace kzr::ioreg {

// `collection` (borrowed) is a CFArray or a CFSet; the elements are borrowed from it.
std::vector<const void*> ElementsOf(CFTypeRef collection);

}  // namespace kzr::ioreg

#endif
