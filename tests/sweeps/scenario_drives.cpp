// The scenario's steps on DarwinDriveStatisticsKZR: two walks over the block-storage drivers,
// their statistics keys, their "Handle"s swapped between them, "Close" and destruction. The
// drivers a walk gives are counted by iterator and by their "BSD Name": a NextDrive that failed
// gives nil without moving the walk on, so a walk may meet a driver later than a sound one, or
// fewer times, never another.
#include <map>
#include <string>

#include "support/wrapped_values.h"
#include "sweeps/scenario.h"

namespace sweeps {
namespace {

constexpr const char* kClass = "DarwinDriveStatisticsKZR";
constexpr const char* kKeyMethods[] = {
    "kIOBlockStorageDriverStatisticsKey",
    "kIOBlockStorageDriverStatisticsBytesReadKey",
    "kIOBlockStorageDriverStatisticsBytesWrittenKey",
    "kIOBlockStorageDriverStatisticsReadErrorsKey",
    "kIOBlockStorageDriverStatisticsWriteErrorsKey",
    "kIOBlockStorageDriverStatisticsLatentReadTimeKey",
    "kIOBlockStorageDriverStatisticsLatentWriteTimeKey",
    "kIOBlockStorageDriverStatisticsReadsKey",
    "kIOBlockStorageDriverStatisticsWritesKey",
    "kIOBlockStorageDriverStatisticsReadRetriesKey",
    "kIOBlockStorageDriverStatisticsWriteRetriesKey",
    "kIOBlockStorageDriverStatisticsTotalReadTimeKey",
    "kIOBlockStorageDriverStatisticsTotalWriteTimeKey",
};

class DriveSteps {
 public:
  explicit DriveSteps(Observer& seen) : seen_(seen) {}

  // Calls a method of the walk and records what it gives under "<place> <method>".
  void Method(const ObjectRef& walk, const std::string& place, const char* method) {
    const std::string at = place + " " + method;
    seen_.RecordResult(at, seen_.Call(at, [&] { return seen_.host().CallMethod(walk, method); }));
  }

  // NextDrive on `walk`, which goes on with the walk of `iterator`: counts the driver it gives
  // under "iterator <iterator> gave <BSD Name>"; nothing for nil.
  void NextDrive(const ObjectRef& walk, const char* iterator) {
    const std::string place = std::string("iterator ") + iterator;
    const ObjectRef drive =
        ObjectOf(seen_.Call(place + " NextDrive", [&] { return seen_.host().CallMethod(walk, "NextDrive"); }));
    if (!drive) return;
    CFDictionaryRef properties = kzr::WrappedDictionary(drive);
    const CFTypeRef name = properties != nullptr ? CFDictionaryGetValue(properties, CFSTR("BSD Name")) : nullptr;
    const std::string driver = place + " gave " + AsciiText(name);
    seen_.RecordCount(driver, ++met_[driver]);
  }

  // Reads "Handle" and records whether the walk holds an iterator; returns the number.
  int32_t Handle(const ObjectRef& walk, const std::string& place) {
    const int32_t handle = seen_.host().GetProperty(walk, "Handle").integer();
    seen_.Record(place + " Handle", handle != 0 ? "an iterator" : "Integer 0");
    return handle;
  }

 private:
  Observer& seen_;
  std::map<std::string, int> met_;
};

// The first instance's walk (iterator A): NextDrive until one past the end, Reset, the first
// again; then the thirteen keys of the second (whose iterator B has not moved).
void WalkAndReadKeys(DriveSteps& steps, const ObjectRef& first, const ObjectRef& second) {
  for (int i = 0; i < 3; ++i) steps.NextDrive(first, "A");
  steps.Method(first, "first", "Reset");
  steps.NextDrive(first, "A");
  for (const char* method : kKeyMethods) steps.Method(second, "second", method);
}

// Each walk goes on with the other's iterator, which it now holds, then the first is closed.
void SwapHandlesAndClose(DriveSteps& steps, Host& host, const ObjectRef& first, const ObjectRef& second) {
  const int32_t firstHandle = steps.Handle(first, "first");
  const int32_t secondHandle = steps.Handle(second, "second");
  host.SetProperty(first, "Handle", Value::Integer(secondHandle));
  host.SetProperty(second, "Handle", Value::Integer(firstHandle));
  steps.NextDrive(first, "B");
  steps.NextDrive(second, "A");
  steps.Method(first, "first", "Close");
  steps.Method(first, "first closed", "NextDrive");
  steps.Method(first, "first closed", "Reset");
  steps.Handle(first, "first closed");
}

}  // namespace

void RunDriveStatisticsSteps(Observer& seen) {
  const ObjectRef first = seen.host().NewInstance(kClass);
  const ObjectRef second = seen.host().NewInstance(kClass);
  if (!first || !second) return;
  DriveSteps steps(seen);
  WalkAndReadKeys(steps, first, second);
  SwapHandlesAndClose(steps, seen.host(), first, second);
}

}  // namespace sweeps
