// The forms the browser writes host values in, for each kind host code can receive from a
// Properties Dictionary: the JSON value form ({"String": ...}, {"Int64": ...}, ...), read back with
// an independent JSON reader, and the ioreg-style text. The values reach the browser's reader the
// way they reach host code: set on the registry's root and read through the plug-in.
#include <CFStandIn.h>
#include <IOKitStandIn.h>

#include <cmath>
#include <functional>
#include <sstream>

#include "browser_fixture.h"
#include "json/value_json_writer.h"
#include "reader/registry_reader.h"
#include "support/files/temporary_folder.h"
#include "text/value_text_writer.h"

namespace kzr::browser_test {
namespace {

using nlohmann::json;

// Takes CoreFoundation values through the route by which host code reads them and checks the two
// forms they are written in, JSON and text. A table row makes a value; the fixture's Received sets
// it on the registry root, opens a host and returns what the reader finds, and the two tests pass
// that to the JSON or the text writer. The helpers that make values follow one ownership rule:
// they return a reference the caller must release, and Array and Dictionary also release the
// references passed in.
struct FormCase {
  const char* name;
  std::function<CFTypeRef(const std::string& folder)> make;  // a new value the caller owns
  const char* json;
  const char* text;
};

void PrintTo(const FormCase& c, std::ostream* out) { *out << c.name; }

CFTypeRef Text(const char* utf8) { return CFStringCreateWithCString(nullptr, utf8, kCFStringEncodingUTF8); }
template <typename T>
CFTypeRef Number(CFNumberType type, T value) {
  // CFNumberCreate reads through an untyped pointer, so T must be the C type that the CFNumberType
  // names: -INFINITY is a float and fits Float32, while the Float64 row first makes a double of
  // INFINITY.
  return CFNumberCreate(nullptr, type, &value);
}
CFTypeRef Data(const std::string& bytes) {
  // The length comes from the string, not from a NUL, so rows with zero bytes inside must state
  // their length when they build it.
  return CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(bytes.data()), static_cast<CFIndex>(bytes.size()));
}
// kCFBooleanTrue, kCFBooleanFalse and kCFNull are shared constants; the extra retain gives the
// caller a reference to release, like that of a created value.
CFTypeRef Retained(CFTypeRef value) { return CFRetain(value); }

// A new array or dictionary of the values (or key, value, key, value ...), which it releases.
CFTypeRef Array(std::vector<CFTypeRef> values) {
  CFTypeRef array = CFArrayCreate(nullptr, values.data(), static_cast<CFIndex>(values.size()), &kCFTypeArrayCallBacks);
  // The array has retained its elements through its callbacks, so they stay alive as long as it
  // does.
  for (CFTypeRef value : values) CFRelease(value);
  return array;
}
CFTypeRef Dictionary(std::vector<CFTypeRef> keysAndValues) {
  std::vector<const void*> keys, values;
  // Takes whole pairs: a last key without a value is left out of the dictionary but still released
  // below.
  for (size_t i = 0; i + 1 < keysAndValues.size(); i += 2) {
    keys.push_back(keysAndValues[i]);
    values.push_back(keysAndValues[i + 1]);
  }
  CFTypeRef dictionary = CFDictionaryCreate(nullptr, keys.data(), values.data(), static_cast<CFIndex>(keys.size()),
                                            &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  for (CFTypeRef item : keysAndValues) CFRelease(item);
  return dictionary;
}

CFTypeRef FileURL(const std::string& path) {
  CFStringRef text = CFStringCreateWithCString(nullptr, path.c_str(), kCFStringEncodingUTF8);
  CFTypeRef url = CFURLCreateWithFileSystemPath(nullptr, text, kCFURLPOSIXPathStyle, false);
  CFRelease(text);
  return url;
}

// NaN and the infinities are strings in JSON, which has no number for them, and a dictionary is a
// list of pairs, since a key may be a number. In these rows text shows data as strings where it
// ends in NUL and has no empty piece: the 18 bytes of StringsAsData are 12 + 1 and 4 + 1, two
// strings, whereas 61 00 00 has an empty second piece and stays hex. The date lies 1.5 seconds
// before 2001-01-01 00:00:00, at 23:59:58.5, and loses its half second.
const FormCase kForms[] = {
    {"String", [](auto&) { return Text("caf\xC3\xA9 \"q\""); }, R"({"String":"café \"q\""})", "\"caf\xC3\xA9 \"q\"\""},
    {"EmptyStringIsNil", [](auto&) { return Text(""); }, "null", "nil"},
    {"Integer", [](auto&) { return Number(kCFNumberSInt16Type, int16_t{-300}); }, R"({"Integer":-300})", "-300"},
    {"Int64", [](auto&) { return Number(kCFNumberSInt64Type, int64_t{5000000000}); }, R"({"Int64":5000000000})", "5000000000"},
    {"Double", [](auto&) { return Number(kCFNumberFloat64Type, 0.1); }, R"({"Double":0.1})", "0.1"},
    {"NotANumber", [](auto&) { return Number(kCFNumberFloat64Type, std::nan("")); }, R"({"Double":"nan"})", "nan"},
    {"Infinity", [](auto&) { return Number(kCFNumberFloat64Type, double{INFINITY}); }, R"({"Double":"inf"})", "inf"},
    {"MinusInfinity", [](auto&) { return Number(kCFNumberFloat32Type, -INFINITY); }, R"({"Double":"-inf"})", "-inf"},
    {"True", [](auto&) { return Retained(kCFBooleanTrue); }, R"({"Boolean":true})", "Yes"},
    {"False", [](auto&) { return Retained(kCFBooleanFalse); }, R"({"Boolean":false})", "No"},
    {"Date", [](auto&) { return CFTypeRef(CFDateCreate(nullptr, -1.5)); }, R"({"Date":"2000-12-31 23:59:58"})",
     "[Date 2000-12-31 23:59:58]"},
    {"BinaryData", [](auto&) { return Data(std::string("\0\xFF\x10", 3)); }, R"({"MemoryBlock":"00ff10"})", "<00ff10>"},
    {"StringsAsData", [](auto&) { return Data(std::string("pci8086,9ce6\0SPI1\0", 18)); },
     R"({"MemoryBlock":"706369383038362c39636536005350493100"})", "<\"pci8086,9ce6\",\"SPI1\">"},
    {"TextWithoutItsNulIsHex", [](auto&) { return Data("7"); }, R"({"MemoryBlock":"37"})", "<37>"},
    {"EmptyStringInDataIsHex", [](auto&) { return Data(std::string("a\0\0", 3)); }, R"({"MemoryBlock":"610000"})", "<610000>"},
    {"EmptyDataIsNil", [](auto&) { return Data(""); }, "null", "nil"},
    {"Null", [](auto&) { return Retained(kCFNull); }, "null", "nil"},
    {"FileURL", [](const std::string& folder) { return FileURL(folder + "/disk image.dmg"); },
     R"({"FolderItem":"FOLDER/disk image.dmg"})", "[FolderItem FOLDER/disk image.dmg]"},
    {"UUIDIsAWrapper", [](auto&) { return cf::CreateObjectOfType(CFUUIDGetTypeID()); }, R"({"Wrapper":"CFUUIDKZR"})",
     "[CFUUIDKZR]"},
    {"Array", [](auto&) { return Array({Number(kCFNumberSInt8Type, int8_t{1}), Retained(kCFNull), Text("x")}); },
     R"({"Array":[{"Integer":1},null,{"String":"x"}]})", "(1,nil,\"x\")"},
    {"EmptyArray", [](auto&) { return Array({}); }, R"({"Array":[]})", "()"},
    {"NestedDictionary", [](auto&) { return Dictionary({Text("list"), Array({Array({}), Retained(kCFBooleanTrue)})}); },
     R"({"Dictionary":[[{"String":"list"},{"Array":[{"Array":[]},{"Boolean":true}]}]]})", "{\"list\"=((),Yes)}"},
    {"NonStringKey", [](auto&) { return Dictionary({Number(kCFNumberSInt32Type, 7), Text("seven")}); },
     R"({"Dictionary":[[{"Integer":7},{"String":"seven"}]]})", "{7=\"seven\"}"},
};

// The test's folder in place of FOLDER.
std::string WithFolder(std::string text, const std::string& folder) {
  // The search goes on after the inserted path, so a folder whose own path has FOLDER in it is not
  // replaced again without end.
  for (size_t at = text.find("FOLDER"); at != std::string::npos; at = text.find("FOLDER", at + folder.size())) {
    text.replace(at, 6, folder);
  }
  return text;
}

class ValueFormTest : public BrowserTest, public testing::WithParamInterface<FormCase> {
 protected:
  // What host code receives under "value" in the root's Properties, with the value the case makes set there.
  ioreg::ReceivedValue Received() {
    CFTypeRef value = GetParam().make(folder_.path());
    iokit::SetProperty(iokit::RootEntry(), CFSTR("value"), value);
    CFRelease(value);
    host::Host host({.version = 2019.1, .siblings = host::SiblingClasses::kAll, .pluginPath = KZR_PLUGIN_PATH});
    ioreg::RegistryReader reader(host);
    const ioreg::ReceivedValue properties = reader.Properties(reader.PlaneRoot("IOService"));
    EXPECT_EQ(properties.pairs.size(), 1u);
    // EXPECT_EQ does not stop the function, so an empty list is caught here before pairs[0] is
    // read.
    return properties.pairs.empty() ? ioreg::ReceivedValue() : properties.pairs[0].second;
  }

  files::TemporaryFolder folder_;
};

TEST_P(ValueFormTest, JsonReadsBackAsTheKindAndContent) {
  std::ostringstream out;
  ioreg::JsonWriter writer(out);
  ioreg::WriteValueJson(Received(), writer);
  EXPECT_EQ(json::parse(out.str()), json::parse(WithFolder(GetParam().json, folder_.path()))) << out.str();
}

TEST_P(ValueFormTest, TextIsIoregs) {
  EXPECT_EQ(ioreg::ValueText(Received()), WithFolder(GetParam().text, folder_.path()));
}

INSTANTIATE_TEST_SUITE_P(Kinds, ValueFormTest, testing::ValuesIn(kForms), CaseName());

}  // namespace
}  // namespace kzr::browser_test
