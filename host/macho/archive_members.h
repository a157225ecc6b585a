// The objects of a Mach-O plug-in file: the members of a static archive (as a Mac's libtool and
// llvm-libtool-darwin write it, with "#1/length" names and a table of contents that is skipped),
// or the file itself when it is one object.
#ifndef KZR_HOST_MACHO_ARCHIVE_MEMBERS_H
#define KZR_HOST_MACHO_ARCHIVE_MEMBERS_H

#include <string>
#include <string_view>
#include <vector>

namespace kzr::host::macho {

struct ObjectBytes {
  std::string name;        // "libKZRIORegistry.a(node_child.cpp.o)", or the file's name
  std::string_view bytes;  // within the file's bytes, which the caller keeps
};

// True when `bytes` start as an archive does.
bool IsArchive(std::string_view bytes);

// The objects in file order. Throws std::runtime_error naming the file for a malformed archive.
std::vector<ObjectBytes> ObjectsOfFile(const std::string& fileName, std::string_view bytes);

}  // namespace kzr::host::macho

#endif
