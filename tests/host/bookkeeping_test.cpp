// The books a host keeps: on the strict books every entry call is counted and an armed fault
// fires; on the lean books (the browser's) neither, and any pointer but nil is taken for a live
// object or string without a look in the books. The strict books come back, in the host and in
// the CF stand-in, whenever a strict host is the active one or none is.
#include <CoreFoundation/CoreFoundation.h>

#include "objects/object_books.h"
#include "plugin_side.h"
#include "strings/host_string.h"
#include "support/balanced_books.h"

namespace kzr::host {
namespace {

class BookkeepingTest : public BalancedBooksTest {};

struct BooksCase {
  const char* name;
  Bookkeeping books;
  int callsCounted;
  bool faultFires;
};

void PrintTo(const BooksCase& c, std::ostream* out) { *out << c.name; }

class EntryBooksTest : public BookkeepingTest, public testing::WithParamInterface<BooksCase> {};

TEST_P(EntryBooksTest, CallsAreCountedAndFaultsFireOnlyOnTheStrictBooks) {
  Host host({.version = 2019.1, .books = GetParam().books, .loadPlugin = false});
  host.FailCall("REALBuildString", 1);
  const auto build = EntryAs<REALBuildStringProc>(host, "REALBuildString");
  HostString* built = reinterpret_cast<HostString*>(build("abc", 3));
  EXPECT_EQ(built == nullptr, GetParam().faultFires);
  if (built != nullptr) UnlockString(built);
  EXPECT_EQ(host.CallCount("REALBuildString"), GetParam().callsCounted);
}

INSTANTIATE_TEST_SUITE_P(Books, EntryBooksTest,
                         testing::Values(BooksCase{"Strict", Bookkeeping::kStrict, 1, true},
                                         BooksCase{"Lean", Bookkeeping::kLean, 0, false}),
                         [](const testing::TestParamInfo<BooksCase>& info) { return info.param.name; });

TEST_F(BookkeepingTest, TheStrictBooksComeBackWithAStrictHostOrNone) {
  uint32_t notAnObject[16] = {};
  const auto* address = reinterpret_cast<const HostObject*>(notAnObject);
  Host strict({.version = 2019.1, .loadPlugin = false});
  {
    Host lean({.version = 2019.1, .books = Bookkeeping::kLean, .loadPlugin = false});
    EXPECT_TRUE(IsLiveObject(address)) << "the lean books look nothing up";
    EXPECT_TRUE(IsLiveString(reinterpret_cast<const HostString*>(notAnObject)));
    strict.Activate();
    EXPECT_FALSE(IsLiveObject(address)) << "the strict host's books";
    CFRetain(notAnObject);
    EXPECT_EQ(TakeCFMisuses().size(), 1u) << "the CF stand-in's strict books";
    lean.Activate();
  }
  EXPECT_FALSE(IsLiveObject(address)) << "no active host: the strict books";
  EXPECT_FALSE(IsLiveString(reinterpret_cast<const HostString*>(notAnObject)));
  CFRetain(notAnObject);
  EXPECT_EQ(TakeCFMisuses().size(), 1u);
}

}  // namespace
}  // namespace kzr::host
