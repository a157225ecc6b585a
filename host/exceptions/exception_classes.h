// The host's exception classes: "OutOfBoundsException", "NilObjectException",
// "OutOfMemoryException", "IllegalCastException" and "RuntimeException", each with the
// properties "Message" (String) and "ErrorNumber" (Integer).
#ifndef KZR_HOST_EXCEPTIONS_EXCEPTION_CLASSES_H
#define KZR_HOST_EXCEPTIONS_EXCEPTION_CLASSES_H

#include <cstdint>

#include "host_state.h"

namespace kzr::host {

struct HostString;

// The instance data of every exception; the exception keeps one lock on its message.
struct ExceptionData {
  HostString* message;
  int32_t errorNumber;
};

void AddExceptionClasses(HostState& state);

}  // namespace kzr::host

#endif
