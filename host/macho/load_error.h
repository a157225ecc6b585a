// How the Mach-O loader fails: a std::runtime_error whose text names the object (or file) and
// what it could not take, so that a load that fails says which import, relocation or section;
// one line, whatever bytes the file's names hold.
#ifndef KZR_HOST_MACHO_LOAD_ERROR_H
#define KZR_HOST_MACHO_LOAD_ERROR_H

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace kzr::host::macho {

// `text` with each control byte written as \xNN, so that a name from the file cannot break the line.
inline std::string Printable(const std::string& text) {
  std::string printable;
  for (const char byte : text) {
    const auto code = static_cast<unsigned char>(byte);
    if (code >= 0x20 && code != 0x7f) {
      printable += byte;
      continue;
    }
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02x", code);
    printable += escaped;
  }
  return printable;
}

[[noreturn]] inline void FailLoad(const std::string& where, const std::string& what) {
  throw std::runtime_error(Printable(where + ": " + what));
}

inline std::string Hex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%x", value);
  return text;
}

}  // namespace kzr::host::macho

#endif
