// Raising host exceptions: the exception object made by class name and filled through the
// host's property setters, and the out-of-range message built in a heap buffer.
#include "frame/host_exceptions.h"

#include <CoreFoundation/CoreFoundation.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "frame/host_calls.h"
#include "text/owned_blocks.h"
#include "text/unicode_strings.h"

namespace {

constexpr char kFallbackExceptionClass[] = "RuntimeException";
constexpr char kOutOfBoundsClass[] = "OutOfBoundsException";
constexpr int32_t kOutOfBoundsMessageReserve = 200;

struct HostObjectUnlocker {
  void operator()(REALobject object) const { REALUnlockObject(object); }
};
// Holds the plug-in's one lock of a host object and gives it up at scope end.
using OwnedHostObject = std::unique_ptr<REALobjectStruct, HostObjectUnlocker>;

// Returns a new exception object the caller owns: of `className`, else "RuntimeException", else nil.
REALobject NewExceptionObject(const char* className) {
  REALobject exception = className != nullptr ? REALnewInstance(className) : nullptr;
  return exception != nullptr ? exception : REALnewInstance(kFallbackExceptionClass);
}

}  // namespace

// Unlocks the exception object, then the message string, also when the host throws.
void RaiseException(const char* className, const char* message, uint32_t errorNumber) {
  OwnedHostString messageString(
      message != nullptr
          ? REALBuildUnicodeString(message, static_cast<long long>(std::strlen(message)), kCFStringEncodingUTF8)
          : nullptr);
  OwnedHostObject exception(NewExceptionObject(className));
  if (exception == nullptr) return;
  REALSetPropValueString(exception.get(), "Message", messageString.get());
  REALSetPropValueInteger(exception.get(), "ErrorNumber", static_cast<int32_t>(errorNumber));
  REALRaiseException(exception.get());
}

// Takes the message buffer from the heap and frees it after the raise, also when the host throws.
void RaiseOutOfBoundsException(int64_t value, int64_t minimum, int64_t bound, const char* parameterName,
                               const char* methodName) {
  const char* parameter = parameterName != nullptr ? parameterName : "?";
  const char* method = methodName != nullptr ? methodName : "";
  const long long size = static_cast<long long>(std::strlen(parameter)) +
                         static_cast<long long>(std::strlen(method)) + kOutOfBoundsMessageReserve;
  HeapBlock<char> buffer(size <= INT32_MAX ? static_cast<char*>(std::calloc(static_cast<size_t>(size), 1))
                                           : nullptr);
  if (buffer == nullptr) {
    RaiseException(kOutOfBoundsClass, "Out of Bounds", 0);
    return;
  }
  const char* format = value < minimum
                           ? "Parameter %s %s%s is too small. Range is %lld to %lld, but value is %lld."
                           : "Parameter %s %s%s is too big. Range is %lld to %lld, but value is %lld.";
  const long long highest = static_cast<long long>(static_cast<uint64_t>(bound) - 1);
  std::snprintf(buffer.get(), static_cast<size_t>(size), format, parameter, *method != '\0' ? "to method " : "",
                method, static_cast<long long>(minimum), highest, static_cast<long long>(value));
  RaiseException(kOutOfBoundsClass, buffer.get(), 0);
}
