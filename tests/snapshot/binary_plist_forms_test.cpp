// Binary property lists in every form the format allows read back as they were written: offset
// tables and references of every width from 1 to 8 bytes, integers of 1, 2, 4, 8 and 16 bytes,
// reals of 4 and 8, dates, UIDs, ASCII and UTF-16 text, data, arrays, sets, dictionaries,
// objects shared by several references and a top object in the middle of the table. Damaged
// lists are refused, each with its one-line message.
#include "plist_differential.h"
#include "raw_plist.h"
#include "snapshot_fixture.h"

#include <snapshot/binary_plist_writer.h>
#include <snapshot/property_list.h>

#include <functional>
#include <tuple>

namespace kzr::snapshot_test {
namespace {

using snapshot::BinaryPlistWriter;
using snapshot::PropertyArray;
using snapshot::PropertyData;
using snapshot::PropertyDate;
using snapshot::PropertyDictionary;
using snapshot::PropertyValue;
using namespace std::string_literals;

// Writes binary property lists, reads them with ReadPropertyList, and lets CompareWithLibplist
// judge the same bytes as a second opinion. Valid lists come from BinaryPlistWriter, with the
// value expected for each member kept beside the function that writes it. Lists that the writer is
// not used for, such as those with odd offsets, cycles or false lengths, are put together byte by
// byte through RawPlist. The damaged ones must give a one-line message and leave the output value
// alone.
PropertyValue Text(const char* text) { return PropertyValue(std::string(text)); }
// The parameter fixes the stored type as int64_t whatever literal is passed, so 0xFFFFFFFF is
// expected back as 4294967295.
PropertyValue Integer(int64_t value) { return PropertyValue(value); }

// One member of a list: how it is written, and what it reads back as.
struct Member {
  const char* key;
  std::function<BinaryPlistWriter::Ref(BinaryPlistWriter&)> write;
  PropertyValue expected;
};

// Every kind of object, in lists small enough for one-byte offsets with eight-byte references.
const std::vector<std::vector<Member>>& EveryKindOfObject() {
  // Some forms read back as another kind: a UID as a dictionary with "CF$UID", a set as an array.
  // Integers of 1, 2 and 4 bytes are unsigned, so 0xFF is 255, while 8 bytes carry a sign. The
  // four-byte real is 1.5 because a float holds it exactly; 0.1 needs eight bytes. "fifteen
  // letters" has 15 characters, the first length that no longer fits the marker's low four bits
  // and is written as a separate integer. The key and text beyond ASCII need UTF-16.
  static const std::vector<std::vector<Member>> lists = {
      {{"i1", [](BinaryPlistWriter& w) { return w.Integer(0xFF, 1); }, Integer(0xFF)},
       {"i2", [](BinaryPlistWriter& w) { return w.Integer(0xFFFF, 2); }, Integer(0xFFFF)},
       {"i4", [](BinaryPlistWriter& w) { return w.Integer(0xFFFFFFFF, 4); }, Integer(0xFFFFFFFF)},
       {"i8", [](BinaryPlistWriter& w) { return w.Integer(-2, 8); }, Integer(-2)}},
      {{"i16", [](BinaryPlistWriter& w) { return w.Integer(-1, 16); }, Integer(-1)},
       {"r4", [](BinaryPlistWriter& w) { return w.Real(1.5, 4); }, PropertyValue(1.5)},
       {"r8", [](BinaryPlistWriter& w) { return w.Real(0.1); }, PropertyValue(0.1)},
       {"d", [](BinaryPlistWriter& w) { return w.Date(424167330.5); }, PropertyValue(PropertyDate{424167330.5})}},
      {{"u", [](BinaryPlistWriter& w) { return w.Uid(300); }, PropertyValue(PropertyDictionary{{"CF$UID", Integer(300)}})},
       {"\xC3\xA9", [](BinaryPlistWriter& w) { return w.Text("\xE3\x82\xAB"); }, Text("\xE3\x82\xAB")},
       {"x", [](BinaryPlistWriter& w) { return w.Data("\x01\x02"); }, PropertyValue(PropertyData{{1, 2}})},
       {"long", [](BinaryPlistWriter& w) { return w.Text("fifteen letters"); }, Text("fifteen letters")}},
      {{"s", [](BinaryPlistWriter& w) { return w.Set({w.Boolean(true), w.Boolean(false)}); },
        PropertyValue(PropertyArray{PropertyValue(true), PropertyValue(false)})},
       {"a",
        [](BinaryPlistWriter& w) {
          // One reference is used twice, so the inner array is stored once but must be read as two
          // equal elements.
          const auto shared = w.Array({w.Text("twice")});
          return w.Array({shared, shared});
        },
        PropertyValue(PropertyArray(2, PropertyValue(PropertyArray{Text("twice")})))}}};
  return lists;
}

// The list as a dictionary of its members, with one more object after the top.
std::string WriteList(const std::vector<Member>& list, snapshot::PlistWidths widths) {
  BinaryPlistWriter writer;
  std::vector<std::pair<BinaryPlistWriter::Ref, BinaryPlistWriter::Ref>> members;
  for (const Member& member : list) {
    // The value gets its own statement because C++ leaves the order of function arguments open;
    // this way the objects enter the table in a fixed order, value before key.
    const auto value = member.write(writer);
    members.emplace_back(writer.Text(member.key), value);
  }
  const auto top = writer.Dictionary(members);
  // With this object behind it, the dictionary is not the last in the table, so a reader must take
  // the top from the trailer.
  writer.Text("after the top");
  return writer.Finish(top, widths);
}

// Keeps the members in the order of the list, as WriteList does, so the two values can be compared
// whole.
PropertyValue Expected(const std::vector<Member>& list) {
  PropertyDictionary members;
  for (const Member& member : list) members.emplace_back(member.key, member.expected);
  return PropertyValue(members);
}

class WidthCombinationTest : public SnapshotTest, public testing::WithParamInterface<std::tuple<unsigned, unsigned>> {};

TEST_P(WidthCombinationTest, EveryKindOfObjectReadsBackAsWrittenAndAsLibplistReadsIt) {
  const auto [offsets, references] = GetParam();
  for (const std::vector<Member>& list : EveryKindOfObject()) {
    SCOPED_TRACE(list.front().key);
    const std::string bytes = WriteList(list, {offsets, references});
    // The last 32 bytes are the trailer; its byte 6 gives the width of an offset and byte 7 the
    // width of a reference.
    const size_t trailer = bytes.size() - 32;
    // Should a list outgrow one-byte offsets, this stops the test instead of letting it cover
    // another width than its name says.
    ASSERT_EQ(static_cast<unsigned>(bytes[trailer + 6]), offsets) << "the list fits one-byte offsets";
    ASSERT_EQ(static_cast<unsigned>(bytes[trailer + 7]), references);
    PropertyValue read;
    const std::optional<std::string> error = snapshot::ReadPropertyList(bytes, read);
    ASSERT_FALSE(error) << *error;
    EXPECT_EQ(read, Expected(list));
    const PlistComparison comparison = CompareWithLibplist(bytes);
    EXPECT_TRUE(comparison.agree) << comparison.account;
  }
}

// The end of testing::Range is excluded, so both widths run from 1 to 8 and give 64 combinations.
INSTANTIATE_TEST_SUITE_P(OffsetsAndReferences, WidthCombinationTest,
                         testing::Combine(testing::Range(1u, 9u), testing::Range(1u, 9u)),
                         [](const testing::TestParamInfo<std::tuple<unsigned, unsigned>>& info) {
                           return "Offsets" + std::to_string(std::get<0>(info.param)) + "_References" +
                                  std::to_string(std::get<1>(info.param));
                         });

// A list whose objects are stored out of table order, the top first in the table and last in the file.
TEST_F(SnapshotTest, ObjectsInAnyOrderOfTheTableReadBack) {
  RawPlist raw;
  // The literals are split because a hex escape takes in every hex digit after it: "\x51b" would
  // be one overlong escape and not 0x51 followed by "b".
  raw.objects = {"\x51" "b", "\x51" "a", ArrayOfRefs({1, 2})};  // at bytes 8, 10 and 12
  // Object 0 is the array at byte 12, object 1 is "a" at 10 and object 2 is "b" at 8. The array
  // refers to 1 and 2, so it reads as "a", "b" although the file stores "b" first.
  raw.offsets = {12, 10, 8};
  PropertyValue read;
  ASSERT_FALSE(snapshot::ReadPropertyList(raw.Bytes(), read));
  EXPECT_EQ(read, PropertyValue(PropertyArray{Text("a"), Text("b")}));
}

// `count` arrays, each holding the next one `times` times, the last one empty; references and
// offsets of two bytes.
std::string NestedArrays(unsigned count, unsigned times) {
  RawPlist raw;
  // One byte could not number 600 objects, nor reach offsets past 255.
  raw.offsetWidth = raw.refWidth = 2;
  for (unsigned i = 0; i + 1 < count; ++i) {
    // The low four bits of the marker hold the element count, so `times` must stay below 15. With
    // 600 arrays and one reference each, the nesting is 600 deep. With 40 arrays and two
    // references each, the file stays small, but the innermost array would be read 2^39 times.
    std::string array(1, static_cast<char>(0xA0 | times));
    for (unsigned t = 0; t < times; ++t) array += BigEndianBytes(i + 1, 2);
    raw.objects.push_back(array);
  }
  raw.objects.push_back("\xA0");
  return raw.Bytes();
}

// Offsets may be given to contradict where the objects really lie; when left empty, the placing is
// up to RawPlist.
std::string Raw(std::vector<std::string> objects, uint64_t top = 0, std::vector<uint64_t> offsets = {}) {
  RawPlist raw;
  raw.objects = std::move(objects);
  raw.top = top;
  raw.offsets = std::move(offsets);
  return raw.Bytes();
}

// The single object is a plain true, so the widths are the one thing wrong with the list.
std::string WithWidths(unsigned offsetWidth, unsigned refWidth) {
  RawPlist raw;
  raw.objects = {"\x09"};
  raw.offsetWidth = offsetWidth;
  raw.refWidth = refWidth;
  return raw.Bytes();
}

struct DamagedCase {
  const char* name;
  std::string bytes;
  const char* phrase;  // what the message says is wrong
};

void PrintTo(const DamagedCase& damaged, std::ostream* out) { *out << damaged.name; }

// The bytes show the faults directly. 0x5A announces ten characters but three follow. A 16-byte
// integer whose upper half is 1 is 2^64, and the five UID bytes 01 00 00 00 00 are 2^32, each one
// past its limit. {8, 9} puts the second object inside the four bytes of the first. The object at
// 200 is not referred to by the top, so it is caught only if the whole offset table is checked.
// The "s" suffix keeps zero bytes that would otherwise end a literal.
const DamagedCase kDamaged[] = {
    {"ArrayHoldingItself", Raw({ArrayOfRefs({0})}), "object 0 contains itself"},
    {"CycleThroughTwoArrays", Raw({ArrayOfRefs({1}), ArrayOfRefs({0})}), "object 0 contains itself"},
    {"DictionaryHoldingItself", Raw({"\x51k", "\xD1\x00\x01"s}, 1), "object 1 contains itself"},
    {"ReferenceOutOfRange", Raw({ArrayOfRefs({5})}), "object reference 5 out of range"},
    {"ObjectInsideAnother", Raw({"\x53" "abc"}, 0, {8, 9}), "two objects overlap at byte 9"},
    {"TwoObjectsAtOneOffset", Raw({"\x51" "a", ArrayOfRefs({0, 1})}, 1, {8, 8}), "two objects overlap at byte 8"},
    {"UnreadObjectBeyondTheObjectArea", Raw({"\x09", "\x09"}, 0, {8, 200}), "object offset out of range"},
    {"TruncatedText", Raw({"\x5A" "abc"}), "object runs past the object area"},
    {"NestedTooDeeply", NestedArrays(600, 1), "nested more than 512 deep"},
    {"SharedObjectsExpandingWithoutEnd", NestedArrays(40, 2), "expand to too many values"},
    {"IntegerBeyond64Bits", Raw({"\x14" + BigEndianBytes(1, 8) + BigEndianBytes(0, 8)}), "does not fit in 64 bits"},
    {"UidBeyond32Bits", Raw({"\x84\x01\x00\x00\x00\x00"s}), "a UID does not fit in 32 bits"},
    {"OffsetsOfNoBytes", WithWidths(0, 1), "bad trailer"},
    {"ReferencesOfNineBytes", WithWidths(1, 9), "bad trailer"},
    {"Null", Raw({std::string(1, '\0')}), "unsupported value type"},
    {"KeyThatIsNoText", Raw({"\x10\x01", "\xD1\x00\x00"s}, 1), "a dictionary key is not a string"},
    {"TopOutOfRange", Raw({"\x09"}, 3), "top object out of range"},
};

class DamagedPlistTest : public SnapshotTest, public testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedPlistTest, IsRefusedWithItsMessageAsLibplistDoesOrAsTheFormatDemands) {
  // Starts with a known value, so that a reader that fills its output before it finds the fault is
  // caught below.
  PropertyValue read(std::string("untouched"));
  const std::optional<std::string> error = snapshot::ReadPropertyList(GetParam().bytes, read);
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->find(GetParam().phrase), std::string::npos) << *error;
  EXPECT_EQ(error->find('\n'), std::string::npos) << "one line";
  EXPECT_EQ(read, PropertyValue(std::string("untouched")));
  const PlistComparison comparison = CompareWithLibplist(GetParam().bytes);
  EXPECT_TRUE(comparison.agree) << comparison.account;
}

INSTANTIATE_TEST_SUITE_P(Lists, DamagedPlistTest, testing::ValuesIn(kDamaged),
                         [](const testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kzr::snapshot_test
