// kzr-ioreg [registered [--host-version V]]: loads the plug-in into a host of that version (none
// reported when not given) and prints what it registered.
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <stdexcept>

#include "registered_printer.h"

namespace {

int Usage() {
  std::cerr << "usage: kzr-ioreg [registered [--host-version V]]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  kzr::host::HostConfig config;
  config.pluginPath = KZR_PLUGIN_PATH;
  int next = 1;
  if (next < argc && std::strcmp(argv[next], "registered") == 0) ++next;
  if (next + 1 < argc && std::strcmp(argv[next], "--host-version") == 0) {
    char* end = nullptr;
    config.version = std::strtod(argv[next + 1], &end);
    if (end == argv[next + 1] || *end != '\0') return Usage();
    next += 2;
  }
  if (next != argc) return Usage();
  try {
    kzr::host::Host host(config);
    kzr::ioreg::PrintRegistered(host, std::cout);
  } catch (const std::exception& error) {
    std::cerr << "kzr-ioreg: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
