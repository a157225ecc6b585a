// The reference declares exactly the members the plug-in registers: each module's and class's
// methods and properties as the host reads them from the definition tables, on a host that reads
// the version-9 layout and on one that reads the wide layout. A member added, renamed or removed
// on one side only fails the test, which names it.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "api/host.h"
#include "reference/reference_document.h"
#include "support/balanced_books.h"
#include "support/host_versions.h"

namespace kzr::reference_test {
namespace {

void AddMethods(std::vector<Member>& members, const std::string& owner, const char* kind,
                const std::vector<host::RegisteredMethod>& methods) {
  for (const host::RegisteredMethod& method : methods) members.push_back({owner, kind, method.declaration});
}

void AddProperties(std::vector<Member>& members, const std::string& owner, const char* kind,
                   const std::vector<host::RegisteredProperty>& properties) {
  for (const host::RegisteredProperty& property : properties) {
    members.push_back({owner, kind, property.name + " as " + property.type});
  }
}

// Every member the host registered, as `kzr-ioreg registered` lists them.
std::vector<Member> RegisteredMembers(const host::Host& host) {
  std::vector<Member> members;
  for (const auto& read : host.RegisteredModules()) {
    AddMethods(members, read->name, "Method", read->methods);
    AddProperties(members, read->name, "Property", read->properties);
  }
  for (const auto& read : host.RegisteredClasses()) {
    AddMethods(members, read->name, "Method", read->methods);
    AddProperties(members, read->name, "Property", read->properties);
    AddMethods(members, read->name, "Shared method", read->sharedMethods);
    AddProperties(members, read->name, "Shared property", read->sharedProperties);
  }
  return members;
}

std::vector<Member> Without(const std::vector<Member>& members, const std::set<Member>& taken) {
  std::vector<Member> left;
  for (const Member& member : members) {
    if (!taken.count(member)) left.push_back(member);
  }
  return left;
}

class DeclarationsTest : public BalancedBooksTest, public testing::WithParamInterface<HostVersion> {};

TEST_P(DeclarationsTest, TheReferenceDeclaresEveryRegisteredMemberAndNoOther) {
  const std::vector<Member> documented = DeclaredMembers(ReferenceText());
  host::Host host({.version = GetParam().version});
  const std::vector<Member> registered = RegisteredMembers(host);
  ASSERT_FALSE(registered.empty()) << "the plug-in registered nothing";
  const std::set<Member> documentedSet(documented.begin(), documented.end());
  const std::set<Member> registeredSet(registered.begin(), registered.end());
  for (const Member& member : Without(registered, documentedSet)) {
    ADD_FAILURE() << "docs/reference.md does not document the " << Described(member);
  }
  for (const Member& member : Without(documented, registeredSet)) {
    ADD_FAILURE() << "docs/reference.md documents the " << Described(member) << ", which the plug-in does not register";
  }
  EXPECT_EQ(documented.size(), documentedSet.size()) << "docs/reference.md documents a member twice";
}

// A host without a version reads the version-9 layout, the newest one the wide layout.
const HostVersion kLayoutHosts[] = {kHostVersions.front(), kHostVersions.back()};

INSTANTIATE_TEST_SUITE_P(Layouts, DeclarationsTest, testing::ValuesIn(kLayoutHosts), HostVersionName);

}  // namespace
}  // namespace kzr::reference_test
