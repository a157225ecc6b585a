// Read the plug-in's file, then by its first bytes: copy, dlopen, unlink and dlsym an ELF, or
// hand a Mach-O file to the Mach-O loader.
#include "api/plugin_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "macho/macho_loader.h"

namespace kzr::host {
namespace {

std::string ReadPlugin(const std::string& path) {
  std::ifstream source(path, std::ios::binary);
  if (!source) throw std::runtime_error("cannot read the plug-in " + path);
  return std::string(std::istreambuf_iterator<char>(source), std::istreambuf_iterator<char>());
}

// Writes `bytes` to a new private temporary file and returns its name.
std::string CopyToTemporaryFile(const std::string& path, const std::string& bytes) {
  const char* directory = std::getenv("TMPDIR");
  std::string name = std::string(directory != nullptr && *directory ? directory : "/tmp") + "/kzr-plugin-XXXXXX";
  int fd = mkstemp(name.data());
  if (fd < 0) throw std::runtime_error("cannot make a temporary copy of " + path);
  close(fd);
  std::ofstream copy(name, std::ios::binary | std::ios::trunc);
  copy << bytes;
  copy.close();
  if (!copy) {
    unlink(name.c_str());
    throw std::runtime_error("cannot write the temporary copy " + name);
  }
  return name;
}

PluginMainFunction LoadElfCopy(const std::string& path, const std::string& bytes) {
  std::string copy = CopyToTemporaryFile(path, bytes);
  void* library = dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
  unlink(copy.c_str());
  if (library == nullptr) throw std::runtime_error(std::string("cannot load the plug-in: ") + dlerror());
  void* main = dlsym(library, "REALPluginMain");
  if (main == nullptr) throw std::runtime_error("the plug-in " + path + " has no REALPluginMain");
  return reinterpret_cast<PluginMainFunction>(main);
}

}  // namespace

std::string PluginPath(const std::string& chosen, const std::string& configured) {
  if (!chosen.empty()) return chosen;
  const char* overridden = std::getenv("KZR_PLUGIN_PATH");
  if (overridden != nullptr && *overridden) return overridden;
  return configured.empty() ? KZR_BUILT_PLUGIN_PATH : configured;
}

PluginMainFunction LoadPluginCopy(const std::string& path) {
  const std::string bytes = ReadPlugin(path);
  if (macho::IsMachOFile(bytes)) {
    return reinterpret_cast<PluginMainFunction>(macho::LoadMachOPlugin(path, bytes));
  }
  return LoadElfCopy(path, bytes);
}

const void* LibraryContaining(const void* address) {
  if (const void* image = macho::MachOImageContaining(address)) return image;
  Dl_info info;
  return dladdr(address, &info) != 0 ? info.dli_fbase : nullptr;
}

}  // namespace kzr::host
