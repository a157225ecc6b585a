// Where the objects' sections go, as a linker and dyld put them: every __TEXT section of every
// object in one run of pages that ends up readable and executable, every other section (data,
// pointers, zero-fill) in the pages after it, readable and writable. Sections that the linker
// reads and never maps (compact unwind, __eh_frame, which the loader registers converted) stay out.
#ifndef KZR_HOST_MACHO_IMAGE_LAYOUT_H
#define KZR_HOST_MACHO_IMAGE_LAYOUT_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "macho/object_reader.h"

namespace kzr::host::macho {

struct ImageMemory {
  uintptr_t start = 0;
  size_t textBytes = 0;   // the executable pages from `start`
  size_t totalBytes = 0;  // the data pages follow the text
};

// Whether the image holds the section (its bytes, zero-filled or copied).
bool IsMapped(const ObjectSection& section);

// Maps fresh pages, copies each mapped section's bytes to its place and sets its loadedAddress;
// the pages stay writable until ProtectImage. Throws std::runtime_error when no memory is had or
// a section asks for more than page alignment.
ImageMemory LayOutImage(std::vector<MachObject>& objects);

// Gives the text pages read and execute, the data pages read and write, as dyld maps the segments.
void ProtectImage(const ImageMemory& image);

}  // namespace kzr::host::macho

#endif
