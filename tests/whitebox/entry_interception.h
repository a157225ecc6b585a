// Host entries seen through the white-box resolver: a few entries can be made to throw a native
// exception on their next calls, and their calls can be logged in order; everything else is the
// active host's entry as it stands.
#ifndef KZR_TESTS_WHITEBOX_ENTRY_INTERCEPTION_H
#define KZR_TESTS_WHITEBOX_ENTRY_INTERCEPTION_H

#include <functional>
#include <string>
#include <vector>

namespace kzr::whitebox {

// The resolver handed to the plug-in: interceptors for the entries below, the host's otherwise.
void* ResolveThroughInterceptors(const char* name);

// Entries that can be intercepted: "REALBuildString", "REALBuildStringWithEncoding",
// "REALConvertString", "RuntimeRaiseException", "REALUnlockString", "PluginDisposeStringData",
// "newMemoryBlock", "memoryBlockGetPtr", "REALLoadGlobalMethod", and the global method
// "GetTrueFolderItem" that it finds.
// Queues a throw for the entry's next call without one (each call throws at most once, in order).
void ThrowOnNextCall(const std::string& entry, std::function<void()> thrower);

// The intercepted entries called since the last clear or reset, in order; a missing host entry
// is neither called nor logged.
const std::vector<std::string>& InterceptedCalls();
void ClearInterceptedCalls();

// Forgets queued throws, the log and the host entries looked up: for a new host.
void ResetInterception();

}  // namespace kzr::whitebox

#endif
