// How a table of cases over real saves is split for valgrind's runs: of each file form the save
// whose name sorts first stays with the cases of no save; the other saves of a form, and only
// they, are the repetition that valgrind leaves out.
#include "support/real_saves.h"

#include <string>
#include <vector>

#include "support/balanced_books.h"

namespace kzr::snapshot_test {
namespace {

struct SaveCase {
  const char* name;
  const char* file;
};

using Names = std::vector<std::string>;

Names NamesOf(const std::vector<SaveCase>& cases) {
  Names names;
  for (const SaveCase& one : cases) names.push_back(one.name);
  return names;
}

class RealSaveCasesTest : public BalancedBooksTest {};

TEST_F(RealSaveCasesTest, KeepsTheFirstSaveOfEachFormAndTheCasesOfNoSave) {
  const SaveCase cases[] = {
      {"sample", ""},
      {"sampleAgain", nullptr},
      {"iMac16", "/dumps/iMac16,1-10.11.1.ioreg"},
      {"MacBookPro", "/dumps/MacBookPro6,2-10.6.7.ioreg"},
      {"MacBookProAgain", "/dumps/MacBookPro6,2-10.6.7.ioreg"},
      {"usbSerial", "/dumps/usb-serial-ioreg-a.plist"},
      {"Macmini", "Macmini6,2-10.8.2.ioreg"},
      {"textOld", "ioreg-text/MacBook4,1-10.5.7-ioreg-l.txt"},
      {"textNew", "ioreg-text/MacBookPro12,1-10.12.1-ioreg-l.txt"},
  };
  EXPECT_EQ(NamesOf(RealSaveCases(cases, &SaveCase::file, false)),
            (Names{"sample", "sampleAgain", "MacBookPro", "MacBookProAgain", "usbSerial", "textOld"}));
  EXPECT_EQ(NamesOf(RealSaveCases(cases, &SaveCase::file, true)), (Names{"iMac16", "Macmini", "textNew"}));
}

TEST_F(RealSaveCasesTest, PathsAreTheirOwnCasesAndOneSaveRepeatsNothing) {
  const std::vector<std::string> one{"/dumps/iMac14,2-10.9.3.ioreg"};
  EXPECT_EQ(RealSaveCases(one, std::identity(), false), one);
  EXPECT_TRUE(RealSaveCases(one, std::identity(), true).empty());
  const std::vector<std::string> absent{""};
  EXPECT_EQ(RealSaveCases(absent, std::identity(), false), absent);
  EXPECT_TRUE(RealSaveCases(std::vector<std::string>{}, std::identity(), false).empty());
}

}  // namespace
}  // namespace kzr::snapshot_test
