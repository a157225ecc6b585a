// Two passes over the sections: offsets within the text and within the data run (each section
// at its alignment, pointer sections at least at a word's), then one mapping for both runs.
#include "macho/image_layout.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <utility>

#include "macho/load_error.h"

namespace kzr::host::macho {
namespace {

constexpr uint32_t kMostAlignmentPower = 12;
// The most bytes of the text run, and of the data run: far more than any plug-in, and small
// enough that no sum of sizes and alignments overflows in a 32-bit process.
constexpr size_t kMostRunBytes = size_t{1} << 30;

bool InText(const ObjectSection& section) { return section.segment == "__TEXT"; }

// A section whose words the loader writes or reads in the image: symbol pointers, initialisers.
bool HoldsPointers(const ObjectSection& section) {
  const uint32_t type = section.Type();
  return type == kNonLazySymbolPointers || type == kLazySymbolPointers || type == kModInitFunctionPointers;
}

size_t Alignment(const ObjectSection& section, const std::string& object) {
  if (section.header.alignmentPower > kMostAlignmentPower) {
    FailLoad(object, section.FullName() + " asks for an alignment beyond a page");
  }
  const size_t alignment = size_t{1} << section.header.alignmentPower;
  return HoldsPointers(section) && alignment < 4 ? 4 : alignment;  // a linker puts pointers at a word's alignment
}

// The section types the image holds as bytes (zero-filled or copied); the pointer sections among
// them are filled later, the initialisers' run at start-up. Any other type fails by its name.
void CheckType(const ObjectSection& section, const std::string& object) {
  switch (section.Type()) {
    case kRegular: case kZeroFill: case kCStringLiterals: case k4ByteLiterals: case k8ByteLiterals:
    case k16ByteLiterals: case kLiteralPointers: case kNonLazySymbolPointers: case kLazySymbolPointers:
    case kModInitFunctionPointers: case kCoalesced: case kGigabyteZeroFill:
      return;
    case kSymbolStubs: FailLoad(object, section.FullName() + " holds symbol stubs (S_SYMBOL_STUBS), which the loader does not take");
    case kModTermFunctionPointers: FailLoad(object, section.FullName() + " holds terminators (S_MOD_TERM_FUNC_POINTERS), which the loader does not run");
    case kThreadLocalRegular: case kThreadLocalZeroFill: case kThreadLocalVariables:
      FailLoad(object, section.FullName() + " holds thread-local variables, which the loader does not take");
    default: FailLoad(object, section.FullName() + " is of section type " + Hex(section.Type()) + ", which the loader does not take");
  }
}

size_t RoundUp(size_t value, size_t alignment) { return (value + alignment - 1) / alignment * alignment; }

// Offsets of the mapped sections within their run, as (object, section) order; each run's size.
struct Placement {
  std::vector<size_t> offsets;
  size_t textBytes = 0, dataBytes = 0;
};

Placement Place(const std::vector<MachObject>& objects) {
  Placement placement;
  for (const MachObject& object : objects) {
    for (const ObjectSection& section : object.sections) {
      if (!IsMapped(section)) {
        if (HoldsPointers(section)) {
          FailLoad(object.name, section.FullName() + " holds pointers for the image, but is a section it does not map");
        }
        placement.offsets.push_back(0);
        continue;
      }
      CheckType(section, object.name);
      size_t& run = InText(section) ? placement.textBytes : placement.dataBytes;
      run = RoundUp(run, Alignment(section, object.name));
      if (section.header.size > kMostRunBytes - run) {
        FailLoad(object.name, section.FullName() + " of " + Hex(section.header.size) +
                                  " bytes does not fit in the image");
      }
      placement.offsets.push_back(run);
      run += section.header.size;
    }
  }
  return placement;
}

}  // namespace

bool IsMapped(const ObjectSection& section) {
  return (section.header.flags & kAttributeDebug) == 0 && !section.IsEhFrame();
}

ImageMemory::ImageMemory(ImageMemory&& other) noexcept
    : start(other.start), textBytes(other.textBytes), totalBytes(other.totalBytes), kept(other.kept) {
  other.start = 0;
}

ImageMemory& ImageMemory::operator=(ImageMemory&& other) noexcept {
  std::swap(start, other.start);
  std::swap(textBytes, other.textBytes);
  std::swap(totalBytes, other.totalBytes);
  std::swap(kept, other.kept);
  return *this;
}

ImageMemory::~ImageMemory() {
  if (start != 0 && !kept) munmap(reinterpret_cast<void*>(start), totalBytes);
}

ImageMemory LayOutImage(std::vector<MachObject>& objects, const std::string& path) {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  const Placement placement = Place(objects);
  ImageMemory image;
  image.textBytes = RoundUp(placement.textBytes, page);
  image.totalBytes = image.textBytes + RoundUp(placement.dataBytes, page);
  if (image.totalBytes == 0) FailLoad(path, "no section to map");
  void* pages = mmap(nullptr, image.totalBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (pages == MAP_FAILED) FailLoad(path, "no memory for its image");
  image.start = reinterpret_cast<uintptr_t>(pages);
  size_t next = 0;
  for (MachObject& object : objects) {
    for (ObjectSection& section : object.sections) {
      const size_t offset = placement.offsets[next++];
      if (!IsMapped(section)) continue;
      section.loadedAddress = image.start + (InText(section) ? 0 : image.textBytes) + offset;
      if (!section.contents.empty()) {
        std::memcpy(reinterpret_cast<void*>(section.loadedAddress), section.contents.data(), section.contents.size());
      }
    }
  }
  return image;
}

void ProtectImage(const ImageMemory& image, const std::string& path) {
  void* text = reinterpret_cast<void*>(image.start);
  void* data = reinterpret_cast<void*>(image.start + image.textBytes);
  if ((image.textBytes > 0 && mprotect(text, image.textBytes, PROT_READ | PROT_EXEC) != 0) ||
      (image.totalBytes > image.textBytes && mprotect(data, image.totalBytes - image.textBytes, PROT_READ | PROT_WRITE) != 0)) {
    FailLoad(path, "its pages cannot be protected");
  }
}

}  // namespace kzr::host::macho
