// Loading straight through the Mach-O loader, the step the host takes once it sees a Mach-O file.
#include "macho/loader_test.h"

#include <stdexcept>

#include "macho/macho_loader.h"

namespace kzr::macho_test {

std::string MachOLoaderTest::Refusal(const std::string& bytes, const std::string& name) {
  try {
    host::macho::LoadMachOPlugin(name, bytes);
  } catch (const std::runtime_error& failure) {
    return failure.what();
  }
  ADD_FAILURE() << name << " loaded";
  return "";
}

uint32_t MachOLoaderTest::RunMain(const std::string& bytes, const std::string& name) {
  void* main = host::macho::LoadMachOPlugin(name, bytes);
  return reinterpret_cast<uint32_t (*)()>(main)();
}

}  // namespace kzr::macho_test
