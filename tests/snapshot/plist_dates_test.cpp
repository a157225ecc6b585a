// Dates of every year read as the property list holds them, in XML (from the text of <date>,
// with no 32-bit step: 2039 stays 2039) and in binary lists (a 64-bit real), through the loader
// of `ioreg -a` output as well; sub-second times keep their fraction.
#include "snapshot_fixture.h"

#include <snapshot/binary_plist_writer.h>
#include <snapshot/property_list.h>
#include <snapshot/snapshot_loader.h>

namespace kzr::snapshot_test {
namespace {

using snapshot::PropertyDate;
using snapshot::PropertyValue;

// Takes each date of one table through three routes and expects the same seconds from them: XML
// text given to ReadPropertyList, a binary list made by BinaryPlistWriter and given to the same
// reader, and an XML file loaded by ReadSnapshots. The first two compare a whole list with
// DatesOf, the third a single property of the root entry.
struct DateCase {
  const char* name;
  const char* text;          // as an XML list writes it
  double secondsSince2001;   // counted apart, from the calendar
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name in place of the
// struct's raw bytes.
void PrintTo(const DateCase& date, std::ostream* out) { *out << date.name; }

// Seconds count from 2001-01-01T00:00:00Z, which is 978307200 after 1970: the 32-bit limit
// 2147483648 - 978307200 gives 1169176448. 1600 has a 29 February and 2100 has none, so 2100-03-01
// is 59 days into its year. Each number is whole or ends in .5, hence exact in a double.
const DateCase kDates[] = {
    {"Year1600LeapDay", "1600-02-29T12:00:00Z", -12649262400.0},
    {"Year1901", "1901-01-01T00:00:00Z", -3155760000.0},
    {"Lowest32BitTime", "1901-12-13T20:45:52Z", -3125790848.0},
    {"Year1970", "1970-01-01T00:00:00Z", -978307200.0},
    {"SecondBefore2001", "2000-12-31T23:59:59Z", -1.0},
    {"Year2001", "2001-01-01T00:00:00Z", 0.0},
    {"HalfASecondAfter2001", "2001-01-01T00:00:00.5Z", 0.5},
    {"Past32BitTime", "2038-01-19T03:14:08Z", 1169176448.0},
    {"Past32BitSecondsSince2001", "2069-01-19T03:14:08Z", 2147483648.0},
    {"Year2100", "2100-03-01T00:00:00Z", 3129235200.0},
    {"Year9999", "9999-12-31T23:59:59Z", 252423993599.0},
};

// The date stands twice with an integer between, so a reader that lost its place after the first
// date would fail on what follows.
std::string XmlWithDate(const std::string& text) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n\t<key>when</key>\n\t<array>\n\t\t<date>" + text +
         "</date>\n\t\t<integer>1</integer>\n\t\t<date>" + text + "</date>\n\t</array>\n</dict>\n</plist>\n";
}

// The value expected from both list forms; int64_t{1} gives the 1 the type that integers have in a
// PropertyValue.
PropertyValue DatesOf(double seconds) {
  return PropertyValue(snapshot::PropertyDictionary{
      {"when", PropertyValue(snapshot::PropertyArray{PropertyValue(PropertyDate{seconds}), PropertyValue(int64_t{1}), PropertyValue(PropertyDate{seconds})})}});
}

class PlistDateTest : public SnapshotTest, public testing::WithParamInterface<DateCase> {};

TEST_P(PlistDateTest, ReadsFromXmlText) {
  PropertyValue value;
  ASSERT_FALSE(snapshot::ReadPropertyList(XmlWithDate(GetParam().text), value));
  EXPECT_EQ(value, DatesOf(GetParam().secondsSince2001));
}

TEST_P(PlistDateTest, ReadsFromABinaryList) {
  snapshot::BinaryPlistWriter writer;
  const auto date = writer.Date(GetParam().secondsSince2001);
  // Both places in the array refer to the one date object written above, so this also covers a
  // shared object being read twice.
  const auto top = writer.Dictionary({{writer.Text("when"), writer.Array({date, writer.Integer(1), date})}});
  PropertyValue value;
  ASSERT_FALSE(snapshot::ReadPropertyList(writer.Finish(top), value));
  EXPECT_EQ(value, DatesOf(GetParam().secondsSince2001));
}

TEST_P(PlistDateTest, ReadsFromAnIoregXmlList) {
  // The first literal is made a std::string because two literals cannot be joined with +.
  const std::string xml = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n") +
                          "\t<key>IOObjectClass</key>\n\t<string>IORegistryEntry</string>\n\t<key>IORegistryEntryName</key>\n\t<string>Root</string>\n" +
                          "\t<key>Last Seen</key>\n\t<date>" + GetParam().text + "</date>\n</dict>\n</plist>\n";
  snapshot::RegistryModel model;
  // ReadSnapshots takes paths, so the list goes through a temporary file; a result that tests true
  // is an error.
  ASSERT_FALSE(snapshot::ReadSnapshots({{WriteTempFile("a.plist", xml), ""}}, model));
  const PropertyValue* seen = snapshot::FindMember(*model.entries[model.root].properties.As<snapshot::PropertyDictionary>(), "Last Seen");
  // Stops here when the key is missing, before the pointer is dereferenced.
  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(*seen, PropertyValue(PropertyDate{GetParam().secondsSince2001}));
}

INSTANTIATE_TEST_SUITE_P(Years, PlistDateTest, testing::ValuesIn(kDates),
                         [](const testing::TestParamInfo<DateCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kzr::snapshot_test
