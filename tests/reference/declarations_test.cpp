// The reference declares exactly the members the plug-in registers, each once in its owner's
// section and once in the members at a glance: each module's and class's methods and properties
// as the host reads them from the definition tables, on a host that reads the version-9 layout
// and on one that reads the wide layout. A member added, renamed or removed on one side only
// fails the tests, which name it.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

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

// Fails for each member that only one side has, and for a member that `documented` names twice;
// `where` says which part of the page `documented` is.
void ExpectTheRegisteredMembers(const std::vector<Member>& documented, const std::vector<Member>& registered,
                                const std::string& where) {
  ASSERT_FALSE(registered.empty()) << "the plug-in registered nothing";
  const std::set<Member> documentedSet(documented.begin(), documented.end());
  const std::set<Member> registeredSet(registered.begin(), registered.end());
  for (const Member& member : Without(registered, documentedSet)) {
    ADD_FAILURE() << where << " of docs/reference.md leave out the " << Described(member);
  }
  for (const Member& member : Without(documented, registeredSet)) {
    ADD_FAILURE() << where << " of docs/reference.md name the " << Described(member) << ", which the plug-in does not register";
  }
  EXPECT_EQ(documented.size(), documentedSet.size()) << where << " of docs/reference.md name a member twice";
}

class DeclarationsTest : public BalancedBooksTest, public testing::WithParamInterface<HostVersion> {};

TEST_P(DeclarationsTest, TheReferenceDeclaresEveryRegisteredMemberAndNoOther) {
  host::Host host({.version = GetParam().version});
  ExpectTheRegisteredMembers(DeclaredMembers(ReferenceText()), RegisteredMembers(host), "the member sections");
}

TEST_P(DeclarationsTest, TheMembersAtAGlanceListEveryRegisteredMemberAndNoOther) {
  host::Host host({.version = GetParam().version});
  ExpectTheRegisteredMembers(GlanceMembers(ReferenceText()), RegisteredMembers(host), "the members at a glance");
}

// A host without a version reads the version-9 layout, the newest one the wide layout.
const HostVersion kLayoutHosts[] = {kHostVersions.front(), kHostVersions.back()};

INSTANTIATE_TEST_SUITE_P(Layouts, DeclarationsTest, testing::ValuesIn(kLayoutHosts), HostVersionName);

}  // namespace
}  // namespace kzr::reference_test
