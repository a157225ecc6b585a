// The symbols of the laid-out objects bound as a linker and dyld bind them together: a definition
// by its place in the image, an external name to the one definition among all objects (a weak
// definition gives way to a strong one, the first of several weak ones wins, as the linker
// coalesces them), any other name to the import table; then the pointer sections filled through
// the indirect symbol table.
#ifndef KZR_HOST_MACHO_SYMBOL_BINDING_H
#define KZR_HOST_MACHO_SYMBOL_BINDING_H

#include <cstdint>
#include <string>
#include <vector>

#include "macho/object_reader.h"

namespace kzr::host::macho {

// Sets every symbol's address. Throws std::runtime_error naming the symbol for two strong
// definitions of one name, a kind of symbol the loader does not take (common, indirect), or an
// import that does not bind (darwin_imports.h).
void BindSymbols(std::vector<MachObject>& objects);

// Writes each non-lazy and lazy pointer slot: the bound address of the symbol its indirect entry
// names, or for a local entry the image address of what the slot points at in the object.
void FillPointerSections(std::vector<MachObject>& objects);

// The address of an exported definition (the Mach-O name, "_REALPluginMain"); 0 when none.
uintptr_t ExportedAddress(const std::vector<MachObject>& objects, const std::string& machoName);

}  // namespace kzr::host::macho

#endif
