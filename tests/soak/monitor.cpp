// The monitor's round (monitor.h).
#include "soak/monitor.h"

#include <CFStandIn.h>

#include <vector>

#include "objects/object_books.h"
#include "strings/host_string.h"
#include "support/host_value_text.h"
#include "support/wrapped_values.h"

namespace kzr::soak {
namespace {

using host::ObjectRef;
using host::Value;

// The CF string a statistics-key method gives, wrapped; null when it gives none.
ObjectRef Key(host::Host& host, const ObjectRef& drives, const char* method) {
  const Value key = host.CallMethod(drives, method);
  return key.IsNil() ? ObjectRef() : key.object();
}

// How many of `keys` the driver's "Statistics" holds as numbers.
int CountersOf(const ObjectRef& drive, CFTypeRef statisticsKey, const std::vector<CFTypeRef>& keys) {
  CFDictionaryRef properties = WrappedDictionary(drive);
  // Both references are checked first, because CFDictionaryGetValue needs a real dictionary. A
  // driver without "Statistics" yields 0 counters, though ReadDrives still counts it as a drive.
  const void* statistics = properties != nullptr && statisticsKey != nullptr ? CFDictionaryGetValue(properties, statisticsKey) : nullptr;
  if (statistics == nullptr || CFGetTypeID(statistics) != CFDictionaryGetTypeID()) return 0;
  int found = 0;
  for (CFTypeRef key : keys) {
    const void* number = key != nullptr ? CFDictionaryGetValue(static_cast<CFDictionaryRef>(statistics), key) : nullptr;
    // A key that is null, missing or not a number is passed over, so with two keys a drive adds at
    // most 2.
    if (number != nullptr && CFGetTypeID(number) == CFNumberGetTypeID()) ++found;
  }
  return found;
}

}  // namespace

// The walk object is created once and serves every round, so the rounds themselves open no new
// one.
Monitor::Monitor(host::Host& host, const std::string& matchedClass)
    : host_(host), drives_(host.NewInstance("DarwinDriveStatisticsKZR")), matchedClass_(matchedClass) {}

RoundReading Monitor::Round() {
  RoundReading reading;
  ReadDrives(reading);
  const Value statistics = host_.CallModule("IORegistryKZR", "PerformanceStatistics");
  // Nil leaves the count at 0, which is a reading like any other and is compared with the first
  // round's.
  if (!statistics.IsNil()) reading.performanceValues = static_cast<int64_t>(host_.DictionaryPairs(statistics.object()).size());
  ReadMatches(reading);
  // Comes after all the reads and its result is dropped, so exceptions are no part of the reading
  // that rounds are compared by.
  host_.TakeExceptions();
  return reading;
}

// Reset, then NextDrive until nil, each driver's bytes read and written found by the keys.
void Monitor::ReadDrives(RoundReading& reading) {
  if (!drives_) return;
  // The round before ran this same walk to its nil, so it has to be started again before the first
  // NextDrive.
  host_.CallMethod(drives_, "Reset");
  const ObjectRef statisticsKey = Key(host_, drives_, "kIOBlockStorageDriverStatisticsKey");
  const ObjectRef readKey = Key(host_, drives_, "kIOBlockStorageDriverStatisticsBytesReadKey");
  const ObjectRef writtenKey = Key(host_, drives_, "kIOBlockStorageDriverStatisticsBytesWrittenKey");
  // The key references stay in named locals until the loop is done, as the raw CF references in
  // this vector are used for each drive.
  const std::vector<CFTypeRef> counterKeys = {WrappedReference(readKey), WrappedReference(writtenKey)};
  for (Value drive; !(drive = host_.CallMethod(drives_, "NextDrive")).IsNil();) {
    ++reading.drives;
    reading.counters += CountersOf(drive.object(), WrappedReference(statisticsKey), counterKeys);
  }
}

// MatchingServices of the monitor's class, and every value of each match's Properties.
void Monitor::ReadMatches(RoundReading& reading) {
  const Value matches = host_.CallModule("IORegistryKZR", "MatchingServices", {Value::Text(matchedClass_)});
  if (matches.IsNil()) return;
  for (const ObjectRef& node : host_.ArrayElements(matches.object())) {
    ++reading.matches;
    // A null node still counts as a match but adds no text.
    if (!node) continue;
    const Value properties = host_.CallMethod(node, "Properties");
    if (!properties.IsNil()) reading.propertiesText += static_cast<int64_t>(HostValueText(host_, properties.object()).size());
  }
}

// Both the soak tool and the short test call this before they create their Host, so the limits
// hold from the first object of the run.
void FreeAtOnce() {
  cf::SetQuarantineLimit(0);
  host::SetObjectQuarantineLimit(0);
  host::SetStringQuarantineLimit(0);
}

}  // namespace kzr::soak
