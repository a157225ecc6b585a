// Finding a host class by name: by its text at whatever address it is passed, a name at a reused
// address found again by its new text, and the table of name addresses bounded however many
// addresses names come at.
#include <cstring>
#include <string>
#include <vector>

#include "host_state.h"
#include "plugin_side.h"
#include "support/balanced_books.h"

namespace kzr::host {
namespace {

class ClassLookupTest : public BalancedBooksTest {
 protected:
  Host host{{.version = 2019.1, .loadPlugin = false}};
};

TEST_F(ClassLookupTest, ANameIsFoundByItsTextAndAReusedAddressByItsNewText) {
  char name[16];
  std::strcpy(name, "Date");
  const HostClass* date = FindHostClass(name).get();
  ASSERT_NE(date, nullptr);
  EXPECT_EQ(date->name, "Date");
  std::strcpy(name, "Variant");
  ASSERT_NE(FindHostClass(name), nullptr);
  EXPECT_EQ(FindHostClass(name)->name, "Variant") << "the address was seen with another name";
  std::strcpy(name, "NoSuchClass");
  EXPECT_EQ(FindHostClass(name), nullptr);
  EXPECT_EQ(FindHostClassNamed("Date").get(), date);
}

TEST_F(ClassLookupTest, NamesAtEverNewAddressesLeaveTheAddressTableBounded) {
  // Every name at an address of its own, all alive at once, as a plug-in building names would.
  std::vector<std::string> names(4 * kMostClassNameAddresses, "Date");
  for (std::string& name : names) ASSERT_NE(FindHostClass(name.c_str()), nullptr);
  EXPECT_LE(ActiveHostState()->classByNameAddress.size(), kMostClassNameAddresses);
  EXPECT_EQ(FindHostClass(names.front().c_str())->name, "Date") << "a name forgotten is found again by its text";
}

}  // namespace
}  // namespace kzr::host
