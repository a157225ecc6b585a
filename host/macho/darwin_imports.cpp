// The list of what macOS 10.7 gives, read once from darwin/macos-10.7-imports.txt ("name" or
// "name optional" lines under "[Library] ..." headings, "#" comments), and the bridges.
#include "macho/darwin_imports.h"

#include <dlfcn.h>
#include <sys/auxv.h>

#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "macho/load_error.h"

namespace kzr::host::macho {
namespace {

constexpr const char* kListPath = KZR_DARWIN_IMPORTS_LIST;

// Darwin's stack protector reads its guard from a variable of libSystem's; glibc keeps its guard
// in the thread's control block and has no such variable, so the loader gives one, as random as
// glibc's: the kernel's random bytes at start-up with the low byte zero (a string copy ends there).
uintptr_t gStackGuard = 0;

uintptr_t StackGuardAddress() {
  if (gStackGuard == 0) {
    std::memcpy(&gStackGuard, reinterpret_cast<const void*>(getauxval(AT_RANDOM)), sizeof gStackGuard);
    gStackGuard &= ~uintptr_t{0xff};
  }
  return reinterpret_cast<uintptr_t>(&gStackGuard);
}

struct Bridge {
  const char* machoName;
  const char* processName;         // the symbol here, or
  uintptr_t (*processAddress)();   // the loader's own stand-in for it
};

// The Mach-O names whose C name is not what this process calls the same thing.
const Bridge kBridges[] = {
    {"___bzero", "bzero", nullptr},  // libSystem's name of bzero, which clang calls for zeroing
    {"___stack_chk_guard", nullptr, &StackGuardAddress},
};

// What this process has under the import's name; 0 for nothing.
uintptr_t ProcessAddress(const std::string& machoName) {
  for (const Bridge& bridge : kBridges) {
    if (machoName != bridge.machoName) continue;
    if (bridge.processAddress != nullptr) return bridge.processAddress();
    return reinterpret_cast<uintptr_t>(dlsym(RTLD_DEFAULT, bridge.processName));
  }
  if (machoName.empty() || machoName[0] != '_') return 0;  // no C name (dyld_stub_binder)
  return reinterpret_cast<uintptr_t>(dlsym(RTLD_DEFAULT, machoName.c_str() + 1));
}

// Each listed name and whether it is optional.
using ImportList = std::map<std::string, bool>;

ImportList ReadImportList() {
  std::ifstream file(kListPath);
  if (!file) FailLoad(kListPath, "cannot be read: the Mach-O plug-in's imports are checked against it");
  ImportList list;
  std::string line;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#' || line[0] == '[') continue;
    std::istringstream words(line);
    std::string name, mark;
    words >> name >> mark;
    list[name] = mark == "optional";
  }
  return list;
}

const ImportList& MacOSImports() {
  static const ImportList list = ReadImportList();
  return list;
}

}  // namespace

uintptr_t BindImport(const std::string& machoName, bool weakImport, const std::string& object) {
  const auto listed = MacOSImports().find(machoName);
  if (listed == MacOSImports().end()) {
    FailLoad(object, "imports " + machoName + ", which darwin/macos-10.7-imports.txt does not list");
  }
  if (listed->second && !weakImport) {
    FailLoad(object, "imports " + machoName + " strongly, but it is optional (missing from some macOS the plug-in "
                     "runs on, where dyld would refuse the plug-in): it must be a weak import");
  }
  const uintptr_t address = ProcessAddress(machoName);
  if (address == 0 && !weakImport) FailLoad(object, "imports " + machoName + ", which this process does not have");
  return address;
}

}  // namespace kzr::host::macho
