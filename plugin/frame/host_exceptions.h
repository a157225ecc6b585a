// Host exceptions raised by the plug-in: an object of a host exception class, made by name, given
// its "Message" and "ErrorNumber" and handed to the host's raise service. Each raise returns; the
// raising site then releases what it holds and returns its neutral result.
#ifndef KZR_PLUGIN_FRAME_HOST_EXCEPTIONS_H
#define KZR_PLUGIN_FRAME_HOST_EXCEPTIONS_H

#include <cstdint>

// Raises an exception of `className` ("RuntimeException" when the host cannot make that class)
// with the UTF-8 `message` (NULL: the message stays nil). Keeps no reference to what it made.
void RaiseException(const char* className, const char* message, uint32_t errorNumber);

// Raises "OutOfBoundsException" for `value`, refused for the range `minimum` to `bound` - 1:
// "Parameter index to method Child is too small. Range is 0 to 4, but value is -1."
// A NULL parameter name prints as "?", a NULL method name as an empty one.
void RaiseOutOfBoundsException(int64_t value, int64_t minimum, int64_t bound, const char* parameterName,
                               const char* methodName);

#endif
