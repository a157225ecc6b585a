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

struct LoadedImage {
  uintptr_t start;
  size_t bytes;
};

std::mutex gImagesLock;
std::vector<LoadedImage>* gImages = nullptr;  // never freed: the images stay mapped

// Runs the pointers of every __mod_init_func in the objects' order, as dyld runs an image's.
void RunInitialisers(const std::vector<MachObject>& objects) {
  for (const MachObject& object : objects) {
    for (const ObjectSection& section : object.sections) {
      if (section.Type() != kModInitFunctionPointers) continue;
      for (uint32_t at = 0; at + 4 <= section.header.size; at += 4) {
        uint32_t initialiser;
        std::memcpy(&initialiser, reinterpret_cast<const void*>(section.loadedAddress + at), 4);
        reinterpret_cast<void (*)()>(static_cast<uintptr_t>(initialiser))();
      }
    }
  }
}

void Remember(const ImageMemory& image) {
  std::lock_guard<std::mutex> lock(gImagesLock);
  if (gImages == nullptr) gImages = new std::vector<LoadedImage>();
  gImages->push_back({image.start, image.totalBytes});
}

}  // namespace

bool IsMachOFile(std::string_view bytes) {
  if (IsArchive(bytes)) return true;
  uint32_t magic = 0;
  std::memcpy(&magic, bytes.data(), bytes.size() < 4 ? bytes.size() : 4);
  return magic == kMagic32 || magic == kMagic64 || magic == kFatMagic || __builtin_bswap32(magic) == kFatMagic;
}

void* LoadMachOPlugin(const std::string& path, std::string_view bytes) {
  std::vector<MachObject> objects;
  for (const ObjectBytes& member : ObjectsOfFile(path, bytes)) objects.push_back(ReadMachObject(member));
  if (objects.empty()) FailLoad(path, "holds no object");
  const ImageMemory image = LayOutImage(objects);
  BindSymbols(objects);
  FillPointerSections(objects);
  ApplyRelocations(objects);
  RegisterUnwindFrames(objects);
  ProtectImage(image);
  Remember(image);
  const uintptr_t main = ExportedAddress(objects, "_REALPluginMain");
  if (main == 0) FailLoad(path, "exports no _REALPluginMain");
  RunInitialisers(objects);
  return reinterpret_cast<void*>(main);
}

const void* MachOImageContaining(const void* address) {
  const auto at = reinterpret_cast<uintptr_t>(address);
  std::lock_guard<std::mutex> lock(gImagesLock);
  if (gImages == nullptr) return nullptr;
  for (const LoadedImage& image : *gImages) {
    if (at >= image.start && at - image.start < image.bytes) {
      return reinterpret_cast<const void*>(image.start);
    }
  }
  return nullptr;
}

}  // namespace kzr::host::macho
