// The registry of every kind of value, described with the sample generator's builder.
#include "value_kinds_registry.h"

#include <sample_builder.h>

#include <cstdint>
#include <limits>

namespace kzr::page_test {

using namespace gen;

namespace {

// Doubles and integers at the limits of their text forms. 9007199254740993 is 2^53 + 1, so
// anything that passes it through a double gives back 9007199254740992. 1e21 is where JavaScript's
// own number text turns to an exponent, while 123456789012345680000 just below it is still written
// out in full.
PropertyDictionary Numbers() {
  return {{"double tie", Real(0.001)}, {"double small", Real(0.0001)}, {"double tiny", Real(5e-324)},
          {"double large", Real(1e21)}, {"double long", Real(123456789012345680000.0)}, {"double negative zero", Real(-0.0)},
          {"double plain", Real(-2.5)}, {"int64 beyond doubles", Integer(9007199254740993)},
          {"int64 lowest", Integer(std::numeric_limits<int64_t>::min())},
          {"int64 highest", Integer(std::numeric_limits<int64_t>::max())}, {"integer", Integer(-7)}};
}

// The last two keys tell sort orders apart: by code point U+E000 comes before U+1F600, but in
// UTF-16 the emoji starts with the unit D83D and would come first.
PropertyDictionary Others() {
  return {{"data", Bytes({0x00, 0xff, 0x10, 0x41})}, {"data strings", Bytes({'a', 'b', 0, 'c', 0})},
          {"data text without end", Bytes({'a', 'b', 'c'})}, {"data empty", Bytes({})}, {"text empty", Text("")},
          {"date", DateOf(700000000.0)}, {"yes", Boolean(true)}, {"no", Boolean(false)},
          {"nested", Dictionary({{"inner list", List({Integer(1), Text("two"), Dictionary({{"deep", Text("bottom")}})})},
                                 {"inner empty", Dictionary({})}})},
          {"\xEE\x80\x80 private use", Text("U+E000")}, {"\xF0\x9F\x98\x80 emoji", Text("U+1F600")}};
}

}  // namespace

snapshot::RegistryModel MakeValueKindsRegistry() {
  SampleBuilder builder({{"IORegistryEntry", ""}, {"IOService", "IORegistryEntry"}, {"IOPlatformExpertDevice", "IOService"}});
  const auto platform = builder.Add(builder.Root(), "IOPlatformExpertDevice", "Kinds1,1");
  PropertyDictionary properties = Numbers();
  // The range-for keeps the temporary from Others() alive for the whole loop, so its members can
  // be moved out.
  for (auto& member : Others()) properties.push_back(std::move(member));
  builder.Add(platform, "IOService", "Values", "", std::move(properties));
  // The text is in lower case so that a search for "NEEDLE in" matches it only while case is
  // ignored.
  builder.Add(platform, "IOService", "Other", "", {{"only here", Text("a needle in a value")}});
  return builder.Finish();
}

}  // namespace kzr::page_test
