// The exception classes and "RuntimeRaiseException", which records what host code sees of a
// raised exception (class, "Message" with its bytes and encoding, "ErrorNumber") and keeps no
// lock on it.
#include "exceptions/exception_classes.h"

#include <cstddef>

#include "entries/entry_tables.h"
#include "misuse.h"
#include "objects/host_classes.h"
#include "objects/object_books.h"
#include "strings/host_string.h"

namespace kzr::host {
namespace {

const char* const kExceptionClassNames[] = {
    "OutOfBoundsException", "NilObjectException", "OutOfMemoryException", "IllegalCastException", "RuntimeException",
};

// Only valid for an object whose class is of kind kException, since the cast checks nothing.
ExceptionData* DataOf(HostObject* exception) { return reinterpret_cast<ExceptionData*>(InstanceData(exception)); }

// Gives up the exception's lock on its message.
void DestroyException(HostObject* exception) { UnlockString(DataOf(exception)->message); }

// Copies the class name, message bytes and error number out, so the record stays usable after the
// exception is gone. The class is dereferenced unchecked, so callers must pass a live object.
RaisedException Describe(HostObject* exception) {
  const HostClass* hostClass = ClassOf(exception);
  RaisedException raised{hostClass->name, std::nullopt, 0};
  // Another class's instance data is not an ExceptionData, so such an object is recorded by class
  // name alone, with no message and error number 0.
  if (hostClass->kind != ClassKind::kException) return raised;
  const ExceptionData* data = DataOf(exception);
  // A nil message leaves both optionals empty, which keeps it distinct from an empty string.
  if (data->message != nullptr) {
    raised.message = StringBytes(data->message);
    raised.messageEncoding = StringEncoding(data->message);
  }
  raised.errorNumber = data->errorNumber;
  return raised;
}

void RaiseExceptionEntry(HostObject* exception) {
  HostState* state = ActiveHostState();
  // EnterCall stands first so that strict books count the call even while no host is active.
  if (EnterCall("RuntimeRaiseException", exception) || state == nullptr) return;
  if (RefusedNil(exception, "RuntimeRaiseException", "an exception")) return;
  // The liveness check must precede Describe, which reads the object's class and data.
  if (CheckLiveObject(exception, "RuntimeRaiseException")) state->exceptions.push_back(Describe(exception));
}

}  // namespace

void AddExceptionClasses(HostState& state) {
  for (const char* name : kExceptionClassNames) {
    // No getter is given, so reads take the instance word at the offset: with i386's 4-byte
    // pointers, "Message" at 0 and "ErrorNumber" at 4.
    AddHostClass(state, {name, ClassKind::kException, sizeof(ExceptionData), nullptr, &DestroyException},
                 {{"Message", "String", offsetof(ExceptionData, message)},
                  {"ErrorNumber", "Integer", offsetof(ExceptionData, errorNumber)}});
  }
}

const EntryPoint kExceptionEntryPoints[] = {
    {"RuntimeRaiseException", reinterpret_cast<void*>(&RaiseExceptionEntry)},
};
const size_t kExceptionEntryPointCount = sizeof kExceptionEntryPoints / sizeof kExceptionEntryPoints[0];

}  // namespace kzr::host
