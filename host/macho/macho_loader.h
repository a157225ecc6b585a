// The host's second way in: a plug-in built for the Mac, loaded as dyld would load the dylib
// that a Mac links from it. The file is the Mach-O archive `make darwin` makes (every object
// taken, as the Mac's link does with -force_load) or one relocatable object made from it; the
// objects run unchanged, laid out, bound, relocated and started here.
#ifndef KZR_HOST_MACHO_MACHO_LOADER_H
#define KZR_HOST_MACHO_MACHO_LOADER_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "macho/image_layout.h"
#include "macho/object_reader.h"

namespace kzr::host::macho {

// Whether a file starting with `bytes` is for this loader: an archive, or a Mach-O header of any
// kind (other kinds and architectures are refused by name when loaded).
bool IsMachOFile(std::string_view bytes);

// A plug-in mapped and ready to start, nothing of it run or registered yet: its objects (which
// refer to the file's bytes), their image, their unwind information converted, the entry point
// and the initialisers in the order they run, each checked to lie in the image's code. Destroyed
// unstarted, it gives its pages back.
struct PreparedImage {
  std::string path;
  std::vector<MachObject> objects;
  ImageMemory memory;
  std::vector<uint8_t> frames;
  uintptr_t main = 0;
  std::vector<uintptr_t> initialisers;
};

// Maps a fresh image of the plug-in in `bytes` (read from `path`): sections laid out, symbols
// bound to the image and to the imports, pointer sections filled, relocations applied, unwind
// information converted, _REALPluginMain found. Throws std::runtime_error naming the object and
// what it could not take (a malformed or truncated file, an import, a relocation kind, a section
// type), a missing entry point, or an entry point or initialiser outside the code.
PreparedImage PrepareMachOImage(const std::string& path, std::string_view bytes);

// Starts a prepared image as dyld does: its unwind information registered, its pages protected,
// its initialisers run in order; returns the address of _REALPluginMain. The image is never
// unmapped.
void* StartMachOImage(PreparedImage& image);

// Both: the plug-in in `bytes` loaded and started.
void* LoadMachOPlugin(const std::string& path, std::string_view bytes);

// The start of the loaded image holding `address`; null when no image holds it.
const void* MachOImageContaining(const void* address);

}  // namespace kzr::host::macho

#endif
