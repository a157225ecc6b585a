// The thirteen statistics key methods: each call a new "CFStringKZR" wrapper (or "CFObjectKZR")
// around the same constant string of the key's text, with a retain of its own that goes when the
// wrapper does; on a closed instance too; nil without wrapper classes.
#include <CFStandIn.h>

#include "drivestats/drive_statistics_test.h"
#include "support/wrapped_values.h"

namespace drivestats_test {
namespace {

// One row per key method. `method` is both the name the host calls and the name of the generated
// test, so it must appear in one row only and hold nothing but letters, digits and underscores.
struct KeyCase {
  const char* method;
  const char* text;
};

void PrintTo(const KeyCase& key, std::ostream* out) { *out << key.method; }

// The texts do not follow from the method names, so each is spelled out: "LatentReadTime" gives
// "Latency Time (Read)" and "BytesWritten" gives "Bytes (Write)".
const KeyCase kKeyCases[] = {
    {"kIOBlockStorageDriverStatisticsKey", "Statistics"},
    {"kIOBlockStorageDriverStatisticsBytesReadKey", "Bytes (Read)"},
    {"kIOBlockStorageDriverStatisticsBytesWrittenKey", "Bytes (Write)"},
    {"kIOBlockStorageDriverStatisticsReadErrorsKey", "Errors (Read)"},
    {"kIOBlockStorageDriverStatisticsWriteErrorsKey", "Errors (Write)"},
    {"kIOBlockStorageDriverStatisticsLatentReadTimeKey", "Latency Time (Read)"},
    {"kIOBlockStorageDriverStatisticsLatentWriteTimeKey", "Latency Time (Write)"},
    {"kIOBlockStorageDriverStatisticsReadsKey", "Operations (Read)"},
    {"kIOBlockStorageDriverStatisticsWritesKey", "Operations (Write)"},
    {"kIOBlockStorageDriverStatisticsReadRetriesKey", "Retries (Read)"},
    {"kIOBlockStorageDriverStatisticsWriteRetriesKey", "Retries (Write)"},
    {"kIOBlockStorageDriverStatisticsTotalReadTimeKey", "Total Time (Read)"},
    {"kIOBlockStorageDriverStatisticsTotalWriteTimeKey", "Total Time (Write)"},
};

class StatisticsKeyTest : public DriveStatisticsTest, public testing::WithParamInterface<KeyCase> {
 protected:
  // Calls the row's method and turns nil into an empty reference, so that a test can check the
  // result as a condition and `object()` is not asked of a nil value.
  ObjectRef Key(Host& host, const ObjectRef& walk) {
    Value key = host.CallMethod(walk, GetParam().method);
    return key.IsNil() ? ObjectRef() : key.object();
  }
};

std::string TextOf(CFTypeRef string) {
  char buffer[64];
  return CFStringGetCString(static_cast<CFStringRef>(string), buffer, sizeof buffer, kCFStringEncodingUTF8) ? buffer
                                                                                                          : "<none>";
}

TEST_P(StatisticsKeyTest, EachCallWrapsTheSameConstantStringAnew) {
  Host host(HostWith(SiblingClasses::kAll));
  ObjectRef walk = NewDriveStatistics(host);
  // Counted after the instance exists, so only objects that the key calls create could change it.
  const size_t liveCFObjects = kzr::cf::LiveObjectCount();
  ObjectRef first = Key(host, walk);
  ObjectRef second = Key(host, walk);
  ASSERT_TRUE(first && second);
  // Both wrappers are still held here, so different addresses do mean two objects; a released
  // first wrapper could have lent its address to the second.
  EXPECT_NE(first.get(), second.get());
  EXPECT_EQ(host.ClassName(first), "CFStringKZR");
  CFTypeRef constant = kzr::WrappedReference(first);
  EXPECT_EQ(kzr::WrappedReference(second), constant);
  EXPECT_EQ(TextOf(constant), GetParam().text);
  EXPECT_EQ(kzr::cf::LiveObjectCount(), liveCFObjects) << "a constant string, not a new one";
  // Taken while both wrappers live, so it includes their two retains: from n, dropping `second`
  // must give n - 1 and dropping `first` n - 2.
  const CFIndex retains = CFGetRetainCount(constant);
  second.reset();
  EXPECT_EQ(CFGetRetainCount(constant), retains - 1) << "each wrapper held a retain of its own";
  first.reset();
  EXPECT_EQ(CFGetRetainCount(constant), retains - 2);
}

TEST_P(StatisticsKeyTest, WorksOnAClosedInstance) {
  // With no string wrapper class registered, this also covers the fallback to "CFObjectKZR".
  Host host(HostWith(SiblingClasses::kObjectOnly));
  ObjectRef walk = NewDriveStatistics(host);
  host.CallMethod(walk, "Close");
  ObjectRef key = Key(host, walk);
  EXPECT_EQ(host.ClassName(key), "CFObjectKZR");
  EXPECT_EQ(TextOf(kzr::WrappedReference(key)), GetParam().text);
}

TEST_P(StatisticsKeyTest, GivesNilWithoutWrapperClasses) {
  Host host(HostWith(SiblingClasses::kNone));
  ObjectRef walk = NewDriveStatistics(host);
  // Equal text yields the same constant string, so the test can reach the object the method would
  // wrap although no wrapper leads to it. An unchanged count shows that the nil path leaves no
  // retain behind.
  const CFIndex retains = CFGetRetainCount(__CFStringMakeConstantString(GetParam().text));
  EXPECT_FALSE(Key(host, walk));
  EXPECT_EQ(CFGetRetainCount(__CFStringMakeConstantString(GetParam().text)), retains);
}

INSTANTIATE_TEST_SUITE_P(EveryKey, StatisticsKeyTest, testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.method); });

}  // namespace
}  // namespace drivestats_test
