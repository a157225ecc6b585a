// kzr-ioreg: the registry browser. Shows a registry snapshot as host code receives it from
// the plug-in; `kzr-ioreg --help` lists the commands, options and exit codes.
#include <iostream>
#include <string>
#include <vector>

#include "commands/browser.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  return kzr::ioreg::RunBrowser(arguments, std::cout, std::cerr);
}
