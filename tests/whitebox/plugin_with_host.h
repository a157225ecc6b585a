// The fixture of the white-box tests: a host stand-in without a plug-in of its own, met by the
// plug-in's sources linked into this binary as a freshly loaded plug-in would meet it, with the
// books balanced at the end of every test.
#ifndef KZR_TESTS_WHITEBOX_PLUGIN_WITH_HOST_H
#define KZR_TESTS_WHITEBOX_PLUGIN_WITH_HOST_H

#include <memory>
#include <ostream>
#include <string>
#include <tuple>

#include "api/host.h"
#include "frame/host_abi.h"
#include "strings/host_string.h"
#include "support/balanced_books.h"

namespace kzr::whitebox {

// Host strings as the plug-in and the host each name them.
inline REALstring AsPluginString(host::HostString* string) { return reinterpret_cast<REALstring>(string); }
inline host::HostString* AsHostString(REALstring string) { return reinterpret_cast<host::HostString*>(string); }

// A host string that host code holds for the test; its lock is given up at the end of the scope.
host::StringRef HostText(const std::string& bytes, uint32_t encoding, bool zeroAfter = true);

// The bytes of a host string the plug-in handed over, as the host stores them; "" for NULL.
std::string BytesOf(REALstring string);

// Prints a table row of a parameterised test by its name (each test file brings it into its own
// unnamed namespace with `using kzr::whitebox::operator<<;`).
template <typename Case>
auto operator<<(std::ostream& out, const Case& row) -> decltype(row.name, out) {
  return out << row.name;
}

// Names the instances of a parameterised test after the `name` of their table row.
struct RowName {
  template <typename Case>
  std::string operator()(const testing::TestParamInfo<Case>& info) const {
    return info.param.name;
  }
};

// Names the instances of a test over a table of rows and the table of host versions
// ("<row>_<version>").
struct RowAndVersionName {
  template <typename Case, typename Version>
  std::string operator()(const testing::TestParamInfo<std::tuple<Case, Version>>& info) const {
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
  }
};

class PluginWithHostTest : public BalancedBooksTest {
 protected:
  void SetUp() override;

  // Makes the active host (replacing the one before) and points the plug-in at it; every entry
  // slot of the plug-in is then looked up afresh. The host starts at version 2019.1.
  host::Host& StartHost(host::HostConfig config);
  host::Host& CurrentHost() { return *host_; }

  // Gives up the lock of a string the plug-in handed over; NULL is ignored.
  static void Release(REALstring string);

 private:
  std::unique_ptr<host::Host> host_;
};

}  // namespace kzr::whitebox

#endif
