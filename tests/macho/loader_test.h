// The fixture of the loader's tests: a file loaded through the Mach-O loader as the host loads a
// plug-in, and what it gave, a running entry point or the one message it failed with.
#ifndef KZR_TESTS_MACHO_LOADER_TEST_H
#define KZR_TESTS_MACHO_LOADER_TEST_H

#include <cstdint>
#include <string>

#include "macho/small_plugin.h"
#include "support/balanced_books.h"

namespace kzr::macho_test {

class MachOLoaderTest : public BalancedBooksTest {
 protected:
  // The message loading `bytes` as the file `name` failed with; a failure of the test when it
  // loaded, or threw anything but the loader's std::runtime_error.
  static std::string Refusal(const std::string& bytes, const std::string& name = kObjectName);

  // Loads `bytes` and calls its _REALPluginMain as the tests' objects write it: a function of no
  // arguments that returns a word.
  static uint32_t RunMain(const std::string& bytes, const std::string& name = kObjectName);
};

}  // namespace kzr::macho_test

#endif
