// The control side of the Core Foundation stand-in: how tests and tools read its books (objects
// alive, misuse caught), arm call faults, count calls and make objects that no CF call makes.
// The plug-in never includes this header; it sees Core Foundation only through CoreFoundation.h.
//
// The stand-in is single-threaded, like the host that calls the plug-in.
#ifndef KZR_PLATFORM_CF_STANDIN_H
#define KZR_PLATFORM_CF_STANDIN_H

#include <CoreFoundation/CoreFoundation.h>

#include <cstddef>
#include <string>
#include <vector>

#define KZR_CF_CONTROL __attribute__((visibility("default")))

namespace kzr::cf {

// ---- Objects and misuse ----

// Objects created and not yet freed. The statics (kCFBooleanTrue, kCFBooleanFalse, kCFNull and
// every CFSTR string) are not counted.
KZR_CF_CONTROL size_t LiveObjectCount();

// Calls that named something other than a live object of the right kind: a release or use of an
// object already freed (a double release), NULL, a pointer that is no object, an object of the
// wrong type, a change to an immutable object, an index or range outside the object, and a
// release of a static object beyond its retains. Each gets its call's neutral result; none crashes.
// Freed objects stay in a quarantine (marked dead, memory not reused) so that a late release is
// recognised; past the quarantine limit the oldest are freed and then count as "no object".
KZR_CF_CONTROL size_t MisuseCount();
// One line per misuse, naming the call, the pointer and what was wrong (the first 1000 are kept).
KZR_CF_CONTROL std::vector<std::string> MisuseReports();
// Forgets the reports and sets MisuseCount back to 0.
KZR_CF_CONTROL void ClearMisuseReports();

// How many freed objects the quarantine keeps (1,000,000 at load time); lowering it frees the
// oldest at once.
KZR_CF_CONTROL void SetQuarantineLimit(size_t objects);

// True when `ref` is an object that is alive (a static one included); false for a freed object,
// NULL and anything else. Neither a call nor misuse.
KZR_CF_CONTROL bool IsLiveObject(CFTypeRef ref);

// ---- Calls and faults ----

// The name that stands for every function that can fail at once in FailCall: with it the nth
// call from now of any of them fails, whichever it is.
constexpr const char* kAnyFailableCall = "*";

// Makes the `nth` call from now (1: the next) of the named function fail: every Create and Copy
// function returns NULL, CFStringGetCString and CFNumberGetValue return false without writing,
// CFStringGetCStringPtr and CFDataGetBytePtr return NULL, CFURLGetFSRef returns false. Other
// functions never fail. One countdown per function: arming again replaces it; `nth` below 1
// disarms it. The countdown of kAnyFailableCall runs beside those of the functions.
KZR_CF_CONTROL void FailCall(const char* function, int nth);
// Disarms every countdown and zeroes InjectedFaultCount.
KZR_CF_CONTROL void ClearFaults();
// Faults that fired since the last ClearFaults.
KZR_CF_CONTROL int InjectedFaultCount();
// Calls of the named public function since load or the last ResetCallCounts, failed ones
// included; calls that the stand-in makes inside itself are not counted. 0 for a name never called.
KZR_CF_CONTROL int CallCount(const char* function);
KZR_CF_CONTROL void ResetCallCounts();

// ---- Objects no CF call makes ----

// Returns a new copy the caller owns of the property list `value`, built anew as a list read back
// from its serialisation is: every dictionary and array (mutable), set, string, number, date and
// data is a new object, in the same order; booleans and the null stay the statics; values of
// other types (and dictionaries and arrays used as keys or set members) are shared, retained. NULL for NULL or when memory runs out.
// Its calls are neither counted nor failed.
KZR_CF_CONTROL CFTypeRef CreateFreshCopy(CFTypeRef value);

// A new object without content whose CFGetTypeID is `typeID`, for callers that dispatch on type
// IDs: the types known by type ID alone (CFSet, CFUUID, CGImage, CTLine, ...: pass their
// GetTypeID function's answer; the Core Graphics retain functions accept each its own), type ID
// 1, and types the stand-in does not have. Equal only to itself. The caller owns it (CFRelease);
// NULL when `typeID` is that of a type the stand-in implements with content (CFString, ...).
KZR_CF_CONTROL CFTypeRef CreateObjectOfType(CFTypeID typeID);
// A new CFData whose CFDataGetLength reports `reportedLength` while it holds only 16 zero bytes,
// for callers that must refuse huge data before reading it; reading past byte 16 is undefined.
// The caller owns it; NULL for a negative length.
KZR_CF_CONTROL CFDataRef CreateDataReportingLength(CFIndex reportedLength);

}  // namespace kzr::cf

#endif
