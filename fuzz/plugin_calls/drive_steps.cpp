// The steps on DarwinDriveStatisticsKZR instances that host code holds in two slots. The rules:
// NextDrive gives nil or a wrapper of a driver's properties, the key methods a wrapper of a
// CFString, nothing raises, and "Handle" reads 0 once the walk is closed. "Handle" is assigned
// only as host code that keeps its books does: the two instances' iterators swapped, or 0 after
// host code took the iterator (and released it itself).
#include <IOKitStandIn.h>

#include <string>

#include "plugin_calls/call_steps.h"
#include "support/wrapped_values.h"

namespace kzr::fuzz {
namespace {

constexpr const char* kKeyMethods[] = {
    "kIOBlockStorageDriverStatisticsKey",         "kIOBlockStorageDriverStatisticsBytesReadKey",
    "kIOBlockStorageDriverStatisticsBytesWrittenKey", "kIOBlockStorageDriverStatisticsReadErrorsKey",
    "kIOBlockStorageDriverStatisticsWriteErrorsKey",  "kIOBlockStorageDriverStatisticsLatentReadTimeKey",
    "kIOBlockStorageDriverStatisticsLatentWriteTimeKey", "kIOBlockStorageDriverStatisticsReadsKey",
    "kIOBlockStorageDriverStatisticsWritesKey",       "kIOBlockStorageDriverStatisticsReadRetriesKey",
    "kIOBlockStorageDriverStatisticsWriteRetriesKey", "kIOBlockStorageDriverStatisticsTotalReadTimeKey",
    "kIOBlockStorageDriverStatisticsTotalWriteTimeKey",
};
constexpr size_t kKeyMethodCount = sizeof kKeyMethods / sizeof kKeyMethods[0];

int32_t Handle(CallSession& session, const host::ObjectRef& drive) {
  return session.host().GetProperty(drive, "Handle").integer();
}

// Calls `method` of the instance; its result is nil or a wrapper of a CF value of `type`.
void CallWrapperMethod(CallSession& session, const host::ObjectRef& drive, const char* method, CFTypeID type) {
  session.Note(method);
  CallOutcome outcome = session.Call([&] { return session.host().CallMethod(drive, method); });
  session.RequireNothingRaised(outcome, "DarwinDriveStatisticsKZR never raises");
  const host::ObjectRef wrapper = session.NodeResult(outcome);
  if (!wrapper) return;
  const CFTypeRef wrapped = WrappedReference(wrapper);
  session.Require(wrapped != nullptr && CFGetTypeID(wrapped) == type, "a wrapper holds a CF value of its type");
}

void CallPlainMethod(CallSession& session, const host::ObjectRef& drive, const char* method) {
  session.Note(method);
  CallOutcome outcome = session.Call([&] { return session.host().CallMethod(drive, method); });
  session.RequireNothingRaised(outcome, "DarwinDriveStatisticsKZR never raises");
}

void SwapHandles(CallSession& session) {
  const host::ObjectRef& first = session.Drive(0);
  const host::ObjectRef& second = session.Drive(1);
  if (!first || !second) return;
  session.Note("swap the Handles");
  const int32_t firstHandle = Handle(session, first);
  session.host().SetProperty(first, "Handle", host::Value::Integer(Handle(session, second)));
  session.host().SetProperty(second, "Handle", host::Value::Integer(firstHandle));
}

// Host code takes the instance's iterator for itself and releases it.
void TakeHandle(CallSession& session, const host::ObjectRef& drive) {
  const int32_t handle = Handle(session, drive);
  session.Note("take the Handle " + std::to_string(handle));
  session.host().SetProperty(drive, "Handle", host::Value::Integer(0));
  if (handle != 0) IOObjectRelease(static_cast<io_object_t>(handle));
}

void Close(CallSession& session, const host::ObjectRef& drive) {
  CallPlainMethod(session, drive, "Close");
  session.Require(Handle(session, drive) == 0, "\"Handle\" reads 0 after Close");
}

}  // namespace

void NewDriveStatisticsStep(CallSession& session, ByteScript& script) {
  const uint8_t slot = script.Byte();
  session.Note("new DarwinDriveStatisticsKZR in drive slot " + std::to_string(slot % 2));
  session.KeepDrive(slot, session.host().NewInstance("DarwinDriveStatisticsKZR"));
}

void DriveStep(CallSession& session, ByteScript& script) {
  const uint8_t slot = script.Byte();
  const uint8_t choice = script.Byte();
  const host::ObjectRef drive = session.Drive(slot);
  if (!drive) return;
  switch (choice % 7) {
    case 0: return CallWrapperMethod(session, drive, "NextDrive", CFDictionaryGetTypeID());
    case 1: return CallPlainMethod(session, drive, "Reset");
    case 2: return Close(session, drive);
    case 3: return CallWrapperMethod(session, drive, kKeyMethods[script.Byte() % kKeyMethodCount], CFStringGetTypeID());
    case 4: return SwapHandles(session);
    case 5: return TakeHandle(session, drive);
    default:
      session.Note("drop drive slot " + std::to_string(slot % 2));
      return session.KeepDrive(slot, host::ObjectRef());
  }
}

}  // namespace kzr::fuzz
