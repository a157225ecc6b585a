// The steps of a load in dyld's order, and the images loaded so far.
#include "macho/macho_loader.h"

#include <cstring>
#include <mutex>
#include <vector>

#include "macho/archive_members.h"
#include "macho/image_layout.h"
#include "macho/load_error.h"
#include "macho/relocations.h"
#include "macho/symbol_binding.h"
#include "macho/unwind_frames.h"

namespace kzr::host::macho {
namespace {

// Takes a plug-in from file bytes to started code in two stages. PrepareMachOImage lays out, binds
// and relocates the objects while their pages are writable, then finds the entry point and the
// initialisers; StartMachOImage protects the pages, records the image and runs those initialisers.
// Started images are kept in one locked list, which MachOImageContaining searches by address.
struct LoadedImage {
  uintptr_t start;
  size_t bytes;
};

std::mutex gImagesLock;
std::vector<LoadedImage>* gImages = nullptr;  // never freed: the images stay mapped

// The pointers of every __mod_init_func in the objects' order, as dyld runs an image's, each
// checked to point into the image's code.
std::vector<uintptr_t> Initialisers(const std::vector<MachObject>& objects, const ImageMemory& image) {
  std::vector<uintptr_t> initialisers;
  for (const MachObject& object : objects) {
    for (size_t s = 0; s < object.sections.size(); ++s) {
      const ObjectSection& section = object.sections[s];
      if (section.Type() != kModInitFunctionPointers) continue;
      // The loop below reads four bytes at a time, so a size of 6 would make its second read run
      // past the section.
      if (section.header.size % 4 != 0) FailLoad(object.name, object.SectionName(s) + " holds a part of a pointer");
      for (uint32_t at = 0; at < section.header.size; at += 4) {
        uint32_t initialiser;
        std::memcpy(&initialiser, reinterpret_cast<const void*>(section.loadedAddress + at), 4);
        if (!image.InText(initialiser)) {
          FailLoad(object.name, object.SectionName(s) + " names an initialiser at " + Hex(initialiser) + ", outside the plug-in's code");
        }
        initialisers.push_back(initialiser);
      }
    }
  }
  return initialisers;
}

void Remember(const ImageMemory& image) {
  // Released on return, before any initialiser runs, so an initialiser may itself call
  // MachOImageContaining.
  std::lock_guard<std::mutex> lock(gImagesLock);
  if (gImages == nullptr) gImages = new std::vector<LoadedImage>();
  gImages->push_back({image.start, image.totalBytes});
}

}  // namespace

bool IsMachOFile(std::string_view bytes) {
  if (IsArchive(bytes)) return true;
  uint32_t magic = 0;
  // A file shorter than four bytes leaves the top byte of `magic` zero, which matches none of the
  // values below.
  std::memcpy(&magic, bytes.data(), bytes.size() < 4 ? bytes.size() : 4);
  return magic == kMagic32 || magic == kMagic64 || magic == kFatMagic || __builtin_bswap32(magic) == kFatMagic;
}

PreparedImage PrepareMachOImage(const std::string& path, std::string_view bytes) {
  PreparedImage image;
  image.path = path;
  for (const ObjectBytes& member : ObjectsOfFile(path, bytes)) image.objects.push_back(ReadMachObject(member));
  if (image.objects.empty()) FailLoad(path, "holds no object");
  // Sets each mapped section's loadedAddress, so it comes before the steps that fill the image.
  // From here `image` owns the pages, and a later throw unmaps them.
  image.memory = LayOutImage(image.objects, path);
  BindSymbols(image.objects);
  FillPointerSections(image.objects);
  ApplyRelocations(image.objects);
  image.frames = ConvertUnwindFrames(image.objects);
  image.main = ExportedAddress(image.objects, "_REALPluginMain");
  if (image.main == 0) FailLoad(path, "exports no _REALPluginMain");
  if (!image.memory.InText(image.main)) FailLoad(path, "_REALPluginMain lies outside the plug-in's code");
  // Comes after the relocations because it reads the pointers from the image's memory.
  image.initialisers = Initialisers(image.objects, image.memory);
  return image;
}

void* StartMachOImage(PreparedImage& image) {
  RegisterUnwindFrames(image.frames);
  ProtectImage(image.memory, image.path);
  // The pages now outlive `image`, as the recorded range and the returned address require, even if
  // an initialiser throws.
  image.memory.kept = true;
  Remember(image.memory);
  // Must follow ProtectImage: until then the text pages are mapped without execute permission.
  for (const uintptr_t initialiser : image.initialisers) reinterpret_cast<void (*)()>(initialiser)();
  return reinterpret_cast<void*>(image.main);
}

void* LoadMachOPlugin(const std::string& path, std::string_view bytes) {
  PreparedImage image = PrepareMachOImage(path, bytes);
  return StartMachOImage(image);
}

const void* MachOImageContaining(const void* address) {
  const auto at = reinterpret_cast<uintptr_t>(address);
  std::lock_guard<std::mutex> lock(gImagesLock);
  if (gImages == nullptr) return nullptr;
  for (const LoadedImage& image : *gImages) {
    // Subtracting after the first test avoids computing an end address that could overflow; the
    // end itself is outside.
    if (at >= image.start && at - image.start < image.bytes) {
      return reinterpret_cast<const void*>(image.start);
    }
  }
  return nullptr;
}

}  // namespace kzr::host::macho
