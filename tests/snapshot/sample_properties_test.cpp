// The sample's property values reach IORegistryEntryCreateCFProperties as Core Foundation
// values of the right type: integers sized to their value, reals, booleans, text (non-ASCII
// too), data, dates, arrays and nested dictionaries.
#include "snapshot_fixture.h"

#include <snapshot/snapshot_loader.h>

#include <CoreFoundation/CoreFoundation.h>
#include <IOKit/IOKitLib.h>

#include <variant>

namespace kzr::snapshot_test {
namespace {

// The type is compared for equality, so a number stored wider than its value needs fails even when
// the value is right. 312 must come back as a 16-bit number because it is above 127, the largest
// signed 8-bit value.
struct IntegerOf {
  CFNumberType type;
  int64_t value;
};
struct RealOf {
  double value;
};
struct TextOf {
  const char* utf8;
};
// Just the byte count is compared, so a case of this kind says nothing about the bytes themselves.
struct DataOf {
  CFIndex length;
};
// Counted from the Core Foundation epoch, the start of 1 January 2001 GMT, not from 1970.
// 378,000,000 seconds are 4,375 days, which lands on 24 December 2012.
struct DateOf {
  double secondsSince2001;
};
// The elements are not looked at; a count of 0 still demands an array that is present.
struct ArrayOf {
  CFIndex count;
};
using Expected = std::variant<IntegerOf, RealOf, bool, TextOf, DataOf, DateOf, ArrayOf>;

struct PropertyCase {
  const char* serviceClass;              // the first service of this class
  // Each key but the last must lead to a dictionary. LegacyBatteryInfo, Details, Serial goes
  // through two nested dictionaries before it reaches the text.
  std::vector<const char*> keyPath;      // dictionary keys from the property table down
  Expected expected;
};

// The integers cover each width from 8 to 64 bits: 4, then 312 and -1204, then 64,512,030, then
// 5,368,709,120, which no longer fits in 32 bits. The negative ones show that the sign survives.
const PropertyCase kCases[] = {
    {"SampleBattery", {"CycleCount"}, IntegerOf{kCFNumberSInt16Type, 312}},
    {"SampleBattery", {"Amperage"}, IntegerOf{kCFNumberSInt16Type, -1204}},
    {"SampleBattery", {"LegacyBatteryInfo", "Flags"}, IntegerOf{kCFNumberSInt8Type, 4}},
    {"IOKitDiagnostics", {"Instance allocation"}, IntegerOf{kCFNumberSInt32Type, 64'512'030}},
    {"IOTimeSyncRootService", {"ClockIdentifier"}, IntegerOf{kCFNumberSInt64Type, -6'148'914'691'236'517'206LL}},
    {"SampleGraphicsAccelerator", {"PerformanceStatistics", "inUseSysMemoryBytes"}, IntegerOf{kCFNumberSInt64Type, 5'368'709'120LL}},
    {"SampleBattery", {"Temperature"}, RealOf{30.6}},
    {"SampleBattery", {"IsCharging"}, false},
    {"IOPMrootDomain", {"System Boot Complete"}, true},
    {"SampleBattery", {"LegacyBatteryInfo", "Details", "Serial"}, TextOf{"000000"}},
    {"SampleDisplay", {"DisplayProductName", "fr_FR"}, TextOf{"Écran intégré"}},
    {"SampleDisplay", {"DisplayProductName", "ja_JP"}, TextOf{"内蔵ディスプレイ"}},
    {"SampleDisplay", {"IODisplayEDID"}, DataOf{10}},
    {"SampleBattery", {"ManufactureDate"}, DateOf{378'000'000.0}},
    {"SampleSMC", {"Last Read"}, DateOf{424'167'330.0}},
    {"SampleBattery", {"CellVoltage"}, ArrayOf{3}},
    {"IOResources", {"IOConsoleUsers"}, ArrayOf{0}},
};

// The value at `keyPath` in `properties`, or null.
CFTypeRef ValueAt(CFDictionaryRef properties, const std::vector<const char*>& keyPath) {
  // The result is borrowed from `properties` and not retained, so the caller must finish with it
  // before releasing the table.
  CFTypeRef value = properties;
  for (const char* key : keyPath) {
    // Tested before each step down, so a missing key or a plain value in the middle of the path
    // ends in null and is never cast to a dictionary. The last value leaves the loop unchecked;
    // its type is for ExpectValue to judge.
    if (!value || CFGetTypeID(value) != CFDictionaryGetTypeID()) return nullptr;
    CFStringRef name = CFStringCreateWithCString(kCFAllocatorDefault, key, kCFStringEncodingUTF8);
    value = CFDictionaryGetValue(static_cast<CFDictionaryRef>(value), name);
    // The key was created here and is needed for the lookup alone; the value found belongs to the
    // dictionary.
    CFRelease(name);
  }
  return value;
}

void ExpectValue(CFTypeRef value, const Expected& expected) {
  // A failed ASSERT leaves this function but not the test that called it, so the caller still gets
  // to release its property table.
  ASSERT_NE(value, nullptr);
  if (const auto* integer = std::get_if<IntegerOf>(&expected)) {
    ASSERT_EQ(CFGetTypeID(value), CFNumberGetTypeID());
    EXPECT_EQ(CFNumberGetType(static_cast<CFNumberRef>(value)), integer->type);
    // Read as 64 bits whatever the stored width, so one comparison serves every integer case; the
    // line above has already checked the width.
    int64_t read = 0;
    EXPECT_TRUE(CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberSInt64Type, &read));
    EXPECT_EQ(read, integer->value);
  } else if (const auto* real = std::get_if<RealOf>(&expected)) {
    ASSERT_EQ(CFGetTypeID(value), CFNumberGetTypeID());
    // Integers and reals share one CFNumber type ID, so this is what tells 30.6 stored as a real
    // from a number stored as an integer.
    EXPECT_TRUE(CFNumberIsFloatType(static_cast<CFNumberRef>(value)));
    double read = 0;
    CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberFloat64Type, &read);
    EXPECT_DOUBLE_EQ(read, real->value);
  } else if (const auto* boolean = std::get_if<bool>(&expected)) {
    ASSERT_EQ(CFGetTypeID(value), CFBooleanGetTypeID());
    EXPECT_EQ(CFBooleanGetValue(static_cast<CFBooleanRef>(value)) != 0, *boolean);
  } else if (const auto* text = std::get_if<TextOf>(&expected)) {
    ASSERT_EQ(CFGetTypeID(value), CFStringGetTypeID());
    // Room for 255 bytes and the terminator; a longer text fails the conversion. The Japanese name
    // takes 24 bytes, three for each of its eight characters.
    char buffer[256] = {};
    ASSERT_TRUE(CFStringGetCString(static_cast<CFStringRef>(value), buffer, sizeof buffer, kCFStringEncodingUTF8));
    EXPECT_STREQ(buffer, text->utf8);
  } else if (const auto* data = std::get_if<DataOf>(&expected)) {
    ASSERT_EQ(CFGetTypeID(value), CFDataGetTypeID());
    EXPECT_EQ(CFDataGetLength(static_cast<CFDataRef>(value)), data->length);
  } else if (const auto* date = std::get_if<DateOf>(&expected)) {
    ASSERT_EQ(CFGetTypeID(value), CFDateGetTypeID());
    EXPECT_DOUBLE_EQ(CFDateGetAbsoluteTime(static_cast<CFDateRef>(value)), date->secondsSince2001);
  } else if (const auto* array = std::get_if<ArrayOf>(&expected)) {
    ASSERT_EQ(CFGetTypeID(value), CFArrayGetTypeID());
    EXPECT_EQ(CFArrayGetCount(static_cast<CFArrayRef>(value)), array->count);
  }
}

void PrintTo(const PropertyCase& property, std::ostream* out) {
  *out << property.serviceClass;
  for (const char* key : property.keyPath) *out << " / " << key;
}

class SamplePropertiesTest : public SnapshotTest, public testing::WithParamInterface<PropertyCase> {};

TEST_P(SamplePropertiesTest, ValueHasItsTypeAndContent) {
  // The loader returns an optional error, so an empty result means success.
  ASSERT_FALSE(snapshot::LoadSnapshots({{SampleSnapshotPath(), ""}}).has_value());
  io_iterator_t services = 0;
  // The call consumes the matching dictionary, so there is nothing to release for it here.
  ASSERT_EQ(IOServiceGetMatchingServices(kIOMasterPortDefault, IOServiceMatching(GetParam().serviceClass), &services), 0);
  const io_registry_entry_t service = IOIteratorNext(services);
  // Released before the next ASSERT, which could otherwise leave the test with the iterator still
  // held. The service is released ahead of the check of `result` for the same reason.
  IOObjectRelease(services);
  ASSERT_NE(service, 0u);
  CFMutableDictionaryRef properties = nullptr;
  const kern_return_t result = IORegistryEntryCreateCFProperties(service, &properties, kCFAllocatorDefault, 0);
  IOObjectRelease(service);
  ASSERT_EQ(result, 0);
  ExpectValue(ValueAt(properties, GetParam().keyPath), GetParam().expected);
  CFRelease(properties);
}

// Test names may hold letters, digits and underscores, and must differ within the suite, hence the
// whole key path. "IOKitDiagnostics" with "Instance allocation" becomes
// IOKitDiagnostics_Instance_allocation.
std::string CaseName(const testing::TestParamInfo<PropertyCase>& info) {
  std::string name = info.param.serviceClass;
  for (const char* key : info.param.keyPath) name += std::string("_") + key;
  for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Sample, SamplePropertiesTest, testing::ValuesIn(kCases), CaseName);

}  // namespace
}  // namespace kzr::snapshot_test
