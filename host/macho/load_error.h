// How the Mach-O loader fails: a std::runtime_error whose text names the object (or file) and
// what it could not take, so that a load that fails says which import, relocation or section.
#ifndef KZR_HOST_MACHO_LOAD_ERROR_H
#define KZR_HOST_MACHO_LOAD_ERROR_H

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace kzr::host::macho {

[[noreturn]] inline void FailLoad(const std::string& where, const std::string& what) {
  throw std::runtime_error(where + ": " + what);
}

inline std::string Hex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%x", value);
  return text;
}

}  // namespace kzr::host::macho

#endif
