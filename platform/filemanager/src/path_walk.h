// Walking a POSIX path of any length from "/" one component at a time, following symbolic links
// as the kernel does, to the object it names: its path without ".", ".." or links, its identity,
// and the volume it lies on.
#ifndef KZR_FM_PATH_WALK_H
#define KZR_FM_PATH_WALK_H

#include <cstdint>
#include <string>

namespace kzr::fm {

struct WalkedObject {
  std::string path;        // absolute, symbolic links resolved
  std::string volumePath;  // the root directory of its volume (the object itself for a root)
  uint64_t device = 0;
  uint64_t inode = 0;
  bool directory = false;
  bool volumeRoot = false;
};

// False when `path` is not absolute or leads to no object: a missing component, a file where a
// directory is needed (a trailing "/" asks for one), a loop of links, a component that cannot be
// opened.
bool WalkPath(const std::string& path, WalkedObject* object);

// The path of the directory holding the object at the walked path `path` ("/" for "/").
std::string ParentPath(const std::string& path);
// The last component of a walked path; "" for "/".
std::string LastComponent(const std::string& path);
// `directory` and `name` joined with one "/".
std::string ChildPath(const std::string& directory, const std::string& name);

}  // namespace kzr::fm

#endif
