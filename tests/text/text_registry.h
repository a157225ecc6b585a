// What the text tests drive the plug-in with: a registry of two services under the root in
// "IOService", "plain" of the class "IOPCIDevice" and "accented" of the class "IOPCIDévice"
// (UTF-8), and host strings that host code makes in a chosen encoding.
#ifndef KZR_TESTS_TEXT_TEXT_REGISTRY_H
#define KZR_TESTS_TEXT_TEXT_REGISTRY_H

#include <string>
#include <vector>

#include "api/host.h"
#include "support/balanced_books.h"

namespace kzr::text_test {

// The fixture: the registry is built before the books are opened.
class TextRegistryTest : public BalancedBooksTest {
 protected:
  void SetUp() override;
};

// A host string that host code passes as an argument, in `encoding`, followed by a zero byte or not.
host::Value HostText(const std::string& bytes, uint32_t encoding, bool zeroAfter = true);

// The Name of every node that MatchingServices gives for `className`; fails the test for nil.
std::vector<std::string> MatchingNames(host::Host& host, const host::Value& className);

}  // namespace kzr::text_test

#endif
