// Every form of value as `ioreg` prints it, from a generated registry: one entry holding the
// case's value, printed without and with -x. The values reach the printer as the registry's CF
// values through the plug-in's CFProperties.
#include <snapshot/snapshot_writer.h>

#include <sample_builder.h>

#include "browser_fixture.h"

namespace kzr::browser_test {
namespace {

using snapshot::PropertyValue;

enum class Form { kSave, kText };  // a save holds no sets and no values shown as nothing

// One value with the two spellings expected after `"value" = `. The spellings differ where a
// number or data stands inside, since -x changes those; texts, booleans, reals and dates read the
// same in both.
struct ValueCase {
  const char* name;
  PropertyValue value;
  const char* text;  // as ioreg prints it
  const char* hex;   // with -x
  // kSave unless a case says otherwise, so only the sets and the values shown as nothing name
  // kText.
  Form form = Form::kSave;
};

// GoogleTest finds this by argument lookup and names a failing case by it, rather than dumping the
// struct's bytes.
void PrintTo(const ValueCase& c, std::ostream* out) { *out << c.name; }

// Takes a std::string so that NUL bytes can be part of the data. A bare literal ends at its first
// NUL, so a case with NULs has to give its length too, as in std::string("pr\0\0", 4).
PropertyValue Data(const std::string& bytes) { return PropertyValue(snapshot::PropertyData{{bytes.begin(), bytes.end()}}); }
// A case built on this needs Form::kText.
PropertyValue Set(snapshot::PropertyArray members) { return PropertyValue(snapshot::PropertySet{std::move(members)}); }

// The data cases pin where text turns into hex. A single NUL may end each text, but a leading,
// doubled or padding NUL gives hex, and so does a lone byte. High bytes are tolerated while at
// least four fifths of all bytes are normal, the NUL included: "Owner’s iMac" with its NUL has 12
// normal of 15, exactly 0.8, and is text; "Owner’s iMa" has 10 of 13, about 0.77, and is hex.
// Literals are split after \xA7 because the "a" that follows would otherwise be read as another
// hex digit of the escape.
const ValueCase kValueCases[] = {
    {"Text", gen::Text("Apple Internal Keyboard / Trackpad"), "\"Apple Internal Keyboard / Trackpad\"", "\"Apple Internal Keyboard / Trackpad\""},
    {"EmptyText", gen::Text(""), "\"\"", "\"\""},
    {"TextOfQuotesAndUnicode", gen::Text("Clavier \"fran\xC3\xA7" "ais\""), "\"Clavier \"fran\xC3\xA7" "ais\"\"", "\"Clavier \"fran\xC3\xA7" "ais\"\""},
    {"Zero", gen::Integer(0), "0", "0x0"},
    {"ThirtyTwoBitsAllSet", gen::Integer(4294967295), "4294967295", "0xffffffff"},
    {"TopBitOfSixtyFour", gen::Integer(INT64_MIN), "9223372036854775808", "0x8000000000000000"},
    {"SixtyFourBitsAllSetIsUnsigned", gen::Integer(-1), "18446744073709551615", "0xffffffffffffffff"},
    {"NegativeIsItsBitPattern", gen::Integer(-12), "18446744073709551604", "0xfffffffffffffff4"},
    {"Yes", gen::Boolean(true), "Yes", "Yes"},
    {"No", gen::Boolean(false), "No", "No"},
    {"TextDataWithItsNul", Data(std::string("MacBookPro12,1\0", 15)), "<\"MacBookPro12,1\">", "<4d6163426f6f6b50726f31322c3100>"},
    {"TextDataWithoutNul", Data("efi"), "<\"efi\">", "<656669>"},
    {"TextsDataEachEndedByNul", Data(std::string("BANK 0/DIMM0\0BANK 1/DIMM0\0", 26)), "<\"BANK 0/DIMM0\",\"BANK 1/DIMM0\">",
     "<42414e4b20302f44494d4d300042414e4b20312f44494d4d3000>"},
    {"TextDataHoldingQuotes", Data(std::string("<integer size=\"64\">0xb</integer>\0", 33)), "<\"<integer size=\"64\">0xb</integer>\">",
     "<3c696e74656765722073697a653d223634223e3078623c2f696e74656765723e00>"},
    {"OneByteIsHex", Data("a"), "<61>", "<61>"},
    {"PaddedWithNulsIsHex", Data(std::string("pr\0\0", 4)), "<70720000>", "<70720000>"},
    {"TwoNulsBetweenTextsIsHex", Data(std::string("A\0\0B", 4)), "<41000042>", "<41000042>"},
    {"LeadingNulIsHex", Data(std::string("\0abc", 4)), "<00616263>", "<00616263>"},
    {"UnprintableIsHex", Data("ab\x01"), "<616201>", "<616201>"},
    {"MostlyHighBytesIsHex", Data("a\xE9\xE9"), "<61e9e9>", "<61e9e9>"},
    {"FewHighBytesIsText", Data("caf\xE9 noir"), "<\"caf\xE9 noir\">", "<636166e9206e6f6972>"},
    {"FourFifthsNormalCountingTheNulIsText", Data(std::string("Owner\xE2\x80\x99s iMac\0", 15)), "<\"Owner\xE2\x80\x99s iMac\">",
     "<4f776e6572e280997320694d616300>"},
    {"UnderFourFifthsNormalIsHex", Data(std::string("Owner\xE2\x80\x99s iMa", 13)), "<4f776e6572e280997320694d61>",
     "<4f776e6572e280997320694d61>"},
    {"EmptyData", Data(""), "<>", "<>"},
    {"Array", gen::List({gen::Integer(1), gen::Text("two"), gen::Boolean(false)}), "(1,\"two\",No)", "(0x1,\"two\",No)"},
    {"EmptyArray", gen::List({}), "()", "()"},
    {"DictionaryInItsOrder", gen::Dictionary({{"Zeta", gen::Integer(26)}, {"Alpha", gen::List({Data("\x01\x02")})}}),
     "{\"Zeta\"=26,\"Alpha\"=(<0102>)}", "{\"Zeta\"=0x1a,\"Alpha\"=(<0102>)}"},
    {"EmptyDictionary", gen::Dictionary({}), "{}", "{}"},
    {"Real", gen::Real(1.5), "1.5", "1.5"},
    {"WholeReal", gen::Real(2), "2.0", "2.0"},
    {"Date", gen::DateOf(86400), "<date 86400.0>", "<date 86400.0>"},
    {"Set", Set({gen::Integer(218), gen::Integer(697)}), "[218,697]", "[0xda,0x2b9]", Form::kText},
    {"ValueShownAsNothing", PropertyValue(snapshot::PropertyUnknown{}), "", "", Form::kText},
    {"ValueShownAsNothingInADictionary", gen::Dictionary({{"a", PropertyValue(snapshot::PropertyUnknown{})}, {"b", gen::Integer(1)}}),
     "{\"a\"=,\"b\"=1}", "{\"a\"=,\"b\"=0x1}", Form::kText},
};

// Each case runs the browser as a user would, so loading the file, the plug-in and the printer all
// have to agree on the value.
class IoregValueFormTest : public BrowserTest, public testing::WithParamInterface<ValueCase> {
 protected:
  // The one property line of the entry holding the value, as `ioreg -r -n Values` prints it.
  std::string PropertyLine(bool hex) {
    // The class list pairs each class with its superclass, and the entry's name is what -n looks
    // for below.
    gen::SampleBuilder builder({{"IORegistryEntry", ""}, {"IOService", "IORegistryEntry"}});
    builder.Add(builder.Root(), "IOService", "Values", "", {{"value", GetParam().value}});
    const snapshot::RegistryModel model = builder.Finish();
    // A kText case is written as an ioreg text dump, so the loader has to read the form back
    // before it can be printed again.
    const std::string file = GetParam().form == Form::kSave ? WriteSave(model)
                                                            : WriteTempFile("values.txt", *snapshot::IoregTextBytes(model, "IOService"));
    // -w0 lifts the width limit; a long value such as the hex of two texts would otherwise be
    // clipped and not compare equal.
    std::vector<std::string> options = {"--snapshot", file, "ioreg", "-r", "-n", "Values", "-w0"};
    if (hex) options.push_back("-x");
    const BrowserRun run = Run(options);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this method returns a
    // string. The error text then shows up beside the mismatch.
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const size_t start = run.out.find("\"value\" = ");
    // Marked, because an empty return is a legitimate result: it is what a value shown as nothing
    // prints. Without the mark a missing line would pass that case.
    if (start == std::string::npos) return "(no line) " + run.out;
    // The 10 is the length of `"value" = `, quotes and spaces included, so the result starts at
    // the value's first character and stops before the newline.
    return run.out.substr(start + 10, run.out.find('\n', start) - start - 10);
  }
};

TEST_P(IoregValueFormTest, PrintsAsIoregShowsIt) {
  EXPECT_EQ(PropertyLine(false), GetParam().text);
  EXPECT_EQ(PropertyLine(true), GetParam().hex);
}

INSTANTIATE_TEST_SUITE_P(Forms, IoregValueFormTest, testing::ValuesIn(kValueCases), CaseName());

}  // namespace
}  // namespace kzr::browser_test
