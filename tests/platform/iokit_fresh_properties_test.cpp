// IORegistryEntryCreateCFProperties as I/O Kit answers it: the whole dictionary built anew on
// every call, so that nothing handed out is shared with the registry or another call; only the
// default allocator and options 0; and the call log that shows in which order the calls and the
// last releases of the dictionaries handed out came.
#include <ostream>
#include <string>
#include <vector>

#include "iokit_books.h"

namespace kzr::iokit::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class FreshPropertiesTest : public IOKitTest {
 protected:
  FreshPropertiesTest() {
    SInt16 small = 12;
    OwnedCF<CFNumberRef> number(CFNumberCreate(nullptr, kCFNumberSInt16Type, &small));
    OwnedCF<CFStringRef> text(CFStringCreateWithCString(nullptr, "Größe", kCFStringEncodingUTF8));
    const void* values[] = {number.get(), text.get()};
    OwnedCF<CFArrayRef> array(CFArrayCreate(nullptr, values, 2, &kCFTypeArrayCallBacks));
    OwnedCF<CFMutableDictionaryRef> inner(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    CFDictionarySetValue(inner.get(), CFSTR("Array"), array.get());
    SetProperty(accelerator, CFSTR("PerformanceStatistics"), inner.get());
    SetProperty(accelerator, CFSTR("Name"), text.get());
    SetProperty(accelerator, CFSTR("Enabled"), kCFBooleanTrue);
    AttachChild(RootEntry(), accelerator, "IOService");
  }

  // Every value of a property list, containers and what they hold, the list itself first.
  static std::vector<CFTypeRef> ValuesOf(CFTypeRef list) {
    std::vector<CFTypeRef> values{list};
    for (size_t next = 0; next < values.size(); ++next) {
      CFTypeRef value = values[next];
      if (CFGetTypeID(value) == CFArrayGetTypeID()) {
        auto array = static_cast<CFArrayRef>(value);
        for (CFIndex i = 0; i < CFArrayGetCount(array); ++i) values.push_back(CFArrayGetValueAtIndex(array, i));
      } else if (CFGetTypeID(value) == CFDictionaryGetTypeID()) {
        auto dictionary = static_cast<CFDictionaryRef>(value);
        std::vector<const void*> keys(CFDictionaryGetCount(dictionary)), inside(keys.size());
        CFDictionaryGetKeysAndValues(dictionary, keys.data(), inside.data());
        for (size_t i = 0; i < keys.size(); ++i) values.insert(values.end(), {keys[i], inside[i]});
      }
    }
    return values;
  }

  EntryRef accelerator = AddEntry("IOAccelerator", "Accel");
};

// Two calls and the registry hold equal lists of which no two share a value (but the boolean
// static), and the list handed out outlives the registry's own.
TEST_F(FreshPropertiesTest, EveryValueIsBuiltAnewOnEachCall) {
  OwnedHandle handle(NewEntryHandle(accelerator));
  OwnedCF<CFMutableDictionaryRef> first(PropertiesOf(handle.get()));
  OwnedCF<CFMutableDictionaryRef> second(PropertiesOf(handle.get()));
  ASSERT_TRUE(first && second);
  EXPECT_TRUE(CFEqual(first.get(), second.get()));
  std::vector<CFTypeRef> firstValues = ValuesOf(first.get());
  std::vector<CFTypeRef> secondValues = ValuesOf(second.get());
  ASSERT_EQ(firstValues.size(), 11u);
  ASSERT_EQ(secondValues.size(), firstValues.size());
  for (size_t i = 0; i < firstValues.size(); ++i) {
    EXPECT_EQ(firstValues[i] == secondValues[i], firstValues[i] == kCFBooleanTrue) << "value " << i;
    EXPECT_EQ(CFGetRetainCount(firstValues[i]) == 1, firstValues[i] != kCFBooleanTrue) << "value " << i;
  }
  ResetRegistry();
  EXPECT_TRUE(CFEqual(first.get(), second.get()));
}

struct RefusedArgumentsCase {
  const char* name;
  CFAllocatorRef allocator;
  IOOptionBits options;
  const char* reported;
};

const RefusedArgumentsCase kRefusedArgumentsCases[] = {
    {"options 1", kCFAllocatorDefault, 1, "options other than 0"},
    {"options with the top bit", kCFAllocatorDefault, 0x80000000u, "options other than 0"},
    {"an allocator of its own", reinterpret_cast<CFAllocatorRef>(0x1000), 0, "allocator other than the default"},
};

std::ostream& operator<<(std::ostream& out, const RefusedArgumentsCase& refused) { return out << refused.name; }

class RefusedArgumentsTest : public IOKitTest, public ::testing::WithParamInterface<RefusedArgumentsCase> {};

TEST_P(RefusedArgumentsTest, GiveNoPropertiesAndAreReported) {
  EntryRef disk = AddEntry("IOBlockStorageDriver", "disk0");
  SetProperty(disk, CFSTR("Size"), kCFBooleanTrue);
  OwnedHandle handle(NewEntryHandle(disk));
  CFMutableDictionaryRef properties = nullptr;
  EXPECT_EQ(IORegistryEntryCreateCFProperties(handle.get(), &properties, GetParam().allocator, GetParam().options),
            kIOReturnBadArgument);
  EXPECT_FALSE(kzr::cf::IsLiveObject(properties)) << "the poison, no dictionary";
  EXPECT_THAT(TakeMisuseReports(), ElementsAre(HasSubstr(GetParam().reported)));
}

INSTANTIATE_TEST_SUITE_P(Arguments, RefusedArgumentsTest, ::testing::ValuesIn(kRefusedArgumentsCases),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           for (char& c : name) c = isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

// The log holds each call with what its handle names, and the last release of a dictionary
// handed out between the calls it fell between; it is kept only while it runs.
TEST_F(FreshPropertiesTest, TheCallLogShowsCallsAndFreedPropertiesInOrder) {
  CFRelease(IOServiceMatching("IOAccelerator"));  // before the log starts: not logged
  StartCallLog();
  OwnedHandle iterator;
  ASSERT_EQ(IOServiceGetMatchingServices(kIOMasterPortDefault, IOServiceMatching("IOAccelerator"), iterator.out()),
            KERN_SUCCESS);
  io_object_t service = IOIteratorNext(iterator.get());
  CFMutableDictionaryRef properties = PropertiesOf(service);
  ASSERT_NE(properties, nullptr);
  CFRelease(properties);
  IOObjectRelease(service);
  IOObjectRelease(service);
  IOObjectRelease(iterator.get());
  *iterator.out() = IO_OBJECT_NULL;
  OwnedCF<CFMutableDictionaryRef> kept(nullptr);
  OwnedHandle again(NewEntryHandle(accelerator));
  kept.reset(PropertiesOf(again.get()));
  std::vector<std::string> log = CallLog();
  kept.reset();
  char released[40];
  snprintf(released, sizeof released, "IOObjectRelease handle 0x%x", service);
  EXPECT_THAT(log, ElementsAre("IOServiceMatching", "IOServiceGetMatchingServices", "IOIteratorNext iterator",
                               "IORegistryEntryCreateCFProperties entry Accel", "freed properties of Accel",
                               "IOObjectRelease entry Accel", released, "IOObjectRelease iterator",
                               "IORegistryEntryCreateCFProperties entry Accel"));
  EXPECT_THAT(CallLog(), ElementsAre(::testing::_, ::testing::_, ::testing::_, ::testing::_, ::testing::_,
                                     ::testing::_, ::testing::_, ::testing::_, ::testing::_,
                                     "freed properties of Accel"));
  TakeMisuseReports();
  StopCallLog();
  EXPECT_THAT(CallLog(), ElementsAre());
  CFRelease(IOServiceMatching("IOAccelerator"));
  EXPECT_THAT(CallLog(), ElementsAre());
}

}  // namespace
}  // namespace kzr::iokit::testing
