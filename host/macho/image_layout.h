// Where the objects' sections go, as a linker and dyld put them: every __TEXT section of every
// object in one run of pages that ends up readable and executable, every other section (data,
// pointers, zero-fill) in the pages after it, readable and writable. Sections that the linker
// reads and never maps (compact unwind, __eh_frame, which the loader registers converted) stay out.
#ifndef KZR_HOST_MACHO_IMAGE_LAYOUT_H
#define KZR_HOST_MACHO_IMAGE_LAYOUT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "macho/object_reader.h"

namespace kzr::host::macho {

// The image's pages, given back when it is destroyed unless kept: a load that fails part way
// leaves nothing mapped, a started image stays for the life of the process.
struct ImageMemory {
  uintptr_t start = 0;
  size_t textBytes = 0;   // the executable pages from `start`
  size_t totalBytes = 0;  // the data pages follow the text
  bool kept = false;

  ImageMemory() = default;
  ImageMemory(ImageMemory&& other) noexcept;
  ImageMemory& operator=(ImageMemory&& other) noexcept;
  ~ImageMemory();

  // Whether `address` lies in the executable pages.
  bool InText(uintptr_t address) const { return address >= start && address - start < textBytes; }
};

// Whether the image holds the section (its bytes, zero-filled or copied).
bool IsMapped(const ObjectSection& section);

// Maps fresh pages, copies each mapped section's bytes to its place and sets its loadedAddress;
// the pages stay writable until ProtectImage. Throws std::runtime_error naming the object, or
// `path` for the image as a whole: when no memory is had,
// when nothing is to be mapped, when a section asks for more than page alignment or the sections
// do not fit in an image of a gigabyte of text and one of data.
ImageMemory LayOutImage(std::vector<MachObject>& objects, const std::string& path);

// Gives the text pages read and execute, the data pages read and write, as dyld maps the segments.
void ProtectImage(const ImageMemory& image, const std::string& path);

}  // namespace kzr::host::macho

#endif
