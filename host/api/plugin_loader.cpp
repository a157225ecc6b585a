// Copy, dlopen, unlink, dlsym.
#include "api/plugin_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace kzr::host {
namespace {

// Copies `path` to a new private temporary file and returns the copy's name.
std::string CopyToTemporaryFile(const std::string& path) {
  std::ifstream source(path, std::ios::binary);
  if (!source) throw std::runtime_error("cannot read the plug-in " + path);
  const char* directory = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset. mkstemp needs the six trailing X's and overwrites them in
  // place, so the string then names the real file.
  std::string name = std::string(directory != nullptr && *directory ? directory : "/tmp") + "/kzr-plugin-XXXXXX";
  int fd = mkstemp(name.data());
  if (fd < 0) throw std::runtime_error("cannot make a temporary copy of " + path);
  close(fd);
  std::ofstream copy(name, std::ios::binary | std::ios::trunc);
  copy << source.rdbuf();
  copy.close();
  // Tested after close, since buffered bytes may fail to reach the disk only then. An empty source
  // also ends here, because inserting no characters sets the stream's fail bit.
  if (!copy) {
    unlink(name.c_str());
    throw std::runtime_error("cannot write the temporary copy " + name);
  }
  return name;
}

}  // namespace

std::string DefaultPluginPath() {
  const char* overridden = std::getenv("KZR_PLUGIN_PATH");
  return overridden != nullptr && *overridden ? overridden : KZR_BUILT_PLUGIN_PATH;
}

PluginMainFunction LoadPluginCopy(const std::string& path) {
  std::string copy = CopyToTemporaryFile(path);
  void* library = dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
  // Removed before the result is tested, so a failed load leaves no file behind; a loaded library
  // stays mapped without its name.
  unlink(copy.c_str());
  if (library == nullptr) throw std::runtime_error(std::string("cannot load the plug-in: ") + dlerror());
  void* main = dlsym(library, "REALPluginMain");
  if (main == nullptr) throw std::runtime_error("the plug-in " + path + " has no REALPluginMain");
  return reinterpret_cast<PluginMainFunction>(main);
}

}  // namespace kzr::host
