// The scenario's steps on DarwinDriveStatisticsKZR: two walks over the block-storage drivers,
// their statistics keys, their "Handle"s swapped between them, "Close" and destruction.
#include <string>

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

// Calls a method of the walk and records what it gives under "<place> <method>".
void RecordMethod(Observer& seen, const ObjectRef& walk, const std::string& place, const char* method) {
  const std::string at = place + " " + method;
  seen.RecordResult(at, seen.Call(at, [&] { return seen.host().CallMethod(walk, method); }));
}

// Reads "Handle" and records whether the walk holds an iterator; returns the number.
int32_t RecordHandle(Observer& seen, const ObjectRef& walk, const std::string& place) {
  const int32_t handle = seen.host().GetProperty(walk, "Handle").integer();
  seen.Record(place + " Handle", handle != 0 ? "an iterator" : "Integer 0");
  return handle;
}

// NextDrive until one past the end, then Reset and the first again.
void RecordWalk(Observer& seen, const ObjectRef& walk, const std::string& place) {
  for (int i = 0; i < 3; ++i) RecordMethod(seen, walk, place + " " + std::to_string(i), "NextDrive");
  RecordMethod(seen, walk, place, "Reset");
  RecordMethod(seen, walk, place + " after Reset", "NextDrive");
}

// Each walk goes on with the other's iterator, which it now holds, then the first is closed.
void SwapHandles(Observer& seen, const ObjectRef& first, const ObjectRef& second) {
  const int32_t firstHandle = RecordHandle(seen, first, "first");
  const int32_t secondHandle = RecordHandle(seen, second, "second");
  seen.host().SetProperty(first, "Handle", Value::Integer(secondHandle));
  seen.host().SetProperty(second, "Handle", Value::Integer(firstHandle));
  RecordMethod(seen, first, "first swapped", "NextDrive");
  RecordMethod(seen, second, "second swapped", "NextDrive");
  RecordMethod(seen, first, "first", "Close");
  RecordMethod(seen, first, "first closed", "NextDrive");
  RecordMethod(seen, first, "first closed", "Reset");
  RecordHandle(seen, first, "first closed");
}

}  // namespace

void RunDriveStatisticsSteps(Observer& seen) {
  const ObjectRef first = seen.host().NewInstance(kClass);
  const ObjectRef second = seen.host().NewInstance(kClass);
  if (!first || !second) return;
  RecordWalk(seen, first, "first");
  for (const char* method : kKeyMethods) RecordMethod(seen, second, "second", method);
  SwapHandles(seen, first, second);
}

}  // namespace sweeps
