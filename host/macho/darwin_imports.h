// The one table from a Mach-O import to what this process has: every import the plug-in's
// objects name must be in darwin/macos-10.7-imports.txt (what macOS 10.7 gives a 32-bit process)
// and is bound to the stand-ins, glibc, libstdc++ or libgcc by its C name (the Mach-O name without
// its leading underscore), but for the few names Darwin spells differently, bridged here.
#ifndef KZR_HOST_MACHO_DARWIN_IMPORTS_H
#define KZR_HOST_MACHO_DARWIN_IMPORTS_H

#include <cstdint>
#include <string>

namespace kzr::host::macho {

// The address an import binds to, as dyld binds it: 0 for a weak import the process lacks.
// Throws std::runtime_error naming the import when the list lacks it, when the list marks it
// optional (missing from some macOS the plug-in runs on) and it is not a weak import, or when the
// process lacks an import that is not weak. `object` names the importer in the message.
uintptr_t BindImport(const std::string& machoName, bool weakImport, const std::string& object);

}  // namespace kzr::host::macho

#endif
