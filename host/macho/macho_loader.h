// The host's second way in: a plug-in built for the Mac, loaded as dyld would load the dylib
// that a Mac links from it. The file is the Mach-O archive `make darwin` makes (every object
// taken, as the Mac's link does with -force_load) or one relocatable object made from it; the
// objects run unchanged, laid out, bound, relocated and started here.
#ifndef KZR_HOST_MACHO_MACHO_LOADER_H
#define KZR_HOST_MACHO_MACHO_LOADER_H

#include <string>
#include <string_view>

namespace kzr::host::macho {

// Whether a file starting with `bytes` is for this loader: an archive, or a Mach-O header of any
// kind (other kinds and architectures are refused by name when loaded).
bool IsMachOFile(std::string_view bytes);

// Maps a fresh image of the plug-in in `bytes` (read from `path`): sections laid out, symbols
// bound to the image and to the imports, pointer sections filled, relocations applied, unwind
// information registered, pages protected, initialisers run in order; returns the address of
// _REALPluginMain. The image is never unmapped. Throws std::runtime_error naming the object and
// what it could not take (an import, a relocation kind, a section type) or a missing entry point.
void* LoadMachOPlugin(const std::string& path, std::string_view bytes);

// The start of the loaded image holding `address`; null when no image holds it.
const void* MachOImageContaining(const void* address);

}  // namespace kzr::host::macho

#endif
