// The control side of the in-memory I/O Registry: how tests, tools and the snapshot loader build
// a registry, read the handle books (open handles, misuse) and arm call faults. The plug-in never
// includes this header; it sees the registry only through IOKit/IOKitLib.h.
//
// The registry is single-threaded, like the host that calls the plug-in. Entries are named by
// `EntryRef` values; a ref from before the last ResetRegistry (or a default-constructed one) is
// stale, and every call here ignores it or answers with its neutral result.
//
// How the I/O Kit calls answer, where macOS leaves a choice:
// - Handles are numbers from 0x1003 up, never reused; every IOIteratorNext, IORegistryGetRootEntry
//   and iterator call hands out a new one. A released or never handed-out handle, or one of the
//   wrong kind, fails with kIOReturnBadArgument (0 or NULL) and is reported as misuse.
// - A call that returns a kern_return_t other than kIOReturnSuccess, for whatever reason (an armed
//   fault, a bad argument, a path too long), fills each out-parameter it was given with the poison
//   of standin/poison.h: every byte 0xA5. Its iterator is then 0xA5A5A5A5, which is never a
//   handle (a call handed it is reported as misuse naming the poison), its dictionary an address
//   where no CF object lies, its busy state 0xA5A5A5A5, its name or path buffer a text of 127 or
//   511 bytes 0xA5. macOS promises nothing about the outputs of a failed call.
// - Names and class names are cut to 127 bytes and a zero; a path that does not fit in 512 bytes
//   with its zero is refused (kIOReturnBadArgument).
// - Plane names: a null, empty or unregistered plane gives the default name in
//   IORegistryEntryGetNameInPlane and kIOReturnBadArgument (NULL) in the path and iterator calls.
//   An entry without links in a registered plane has valid empty child and parent iterators there.
// - Paths follow first parents and start below the root's first child in the plane, which is the
//   plane's "/": the root and that child both have the path "IOService:/", a child of that child
//   "IOService:/AppleACPIPlatformExpert"; other children of the root keep their component (a
//   second USB root hub: "IOUSB:/Root Hub@1d000000"). An entry whose first-parent chain does not
//   reach the root is not attached: kIOReturnNotAttached, or NULL from IORegistryEntryCopyPath.
// - Matching reads "IOProviderClass" only, never matches the root, and gives a valid empty
//   iterator when nothing matches; only kIOMasterPortDefault (0) is accepted as port.
// - IOObjectGetClass of an iterator is "IOUserIterator"; IOObjectGetRetainCount of an iterator is
//   the number of references held on its handle.
// - IORegistryEntryCreateCFProperties builds the whole dictionary anew on every call, as I/O Kit
//   unserialises it from the kernel: no value (sets and their members included) is shared with
//   the registry or with an earlier call's dictionary, but values of types that no serialisation
//   carries (URLs, which test registries hold), which are shared, retained. Only the default
//   allocator (NULL) and options 0 are accepted; anything else is kIOReturnBadArgument and
//   reported as misuse.
#ifndef KZR_PLATFORM_IOKIT_STANDIN_H
#define KZR_PLATFORM_IOKIT_STANDIN_H

#include <IOKit/IOKitLib.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#define KZR_IOKIT_CONTROL __attribute__((visibility("default")))

namespace kzr::iokit {

// One registry entry as the control side names it: its position in the registry and the
// registry generation it belongs to.
struct EntryRef {
  uint32_t index = UINT32_MAX;
  uint32_t generation = 0;

  bool IsValid() const { return index != UINT32_MAX; }
  bool operator==(const EntryRef& other) const { return index == other.index && generation == other.generation; }
  bool operator!=(const EntryRef& other) const { return !(*this == other); }
};

// ---- Building the registry ----

// Empties the registry down to the root ("Root", class "IORegistryEntry") with the planes
// "IOService", "IODeviceTree", "IOPower", "IOUSB", "IOFireWire" and "IOAudio"; releases every
// property value the registry held, disarms every fault, zeroes call and fault counts and stops
// the call log.
// Handles stay open (their books are kept); calls on handles from before the reset fail.
KZR_IOKIT_CONTROL void ResetRegistry();

KZR_IOKIT_CONTROL EntryRef RootEntry();

// Adds an unattached entry; a null class name or name counts as empty. With `entryId` 0 the
// registry assigns an ID above every ID in use. An ID given twice is kept twice; FindEntry
// then finds the entry added first.
KZR_IOKIT_CONTROL EntryRef AddEntry(const char* className, const char* name, uint64_t entryId = 0);

// Makes `superclassName` the superclass of `className` (replacing an earlier declaration; a null
// or empty superclass removes it). A declaration for an empty class name, or one that would make
// a class its own ancestor, is ignored and returns false.
KZR_IOKIT_CONTROL bool DeclareClass(const char* className, const char* superclassName);

// Sets the entry's class to the first name and declares each following name the superclass of
// the one before it (as snapshots give the chain). An empty chain changes nothing.
KZR_IOKIT_CONTROL void SetClassChain(EntryRef entry, const std::vector<std::string>& chainMostDerivedFirst);

// Appends `child` to the children of `parent` in `plane` and `parent` to the parents of `child`,
// registering the plane if it is new. Ignored for a null or empty plane, a link that exists
// already, a child equal to its parent, and the root as a child.
KZR_IOKIT_CONTROL void AttachChild(EntryRef parent, EntryRef child, const char* plane);

// The entry's name in `plane`; with a null or empty plane, its default name.
KZR_IOKIT_CONTROL void SetNameInPlane(EntryRef entry, const char* plane, const char* name);
// The entry's location in `plane` (the part after "@" in its path component); ignored for a
// null or empty plane; an empty location removes it.
KZR_IOKIT_CONTROL void SetLocationInPlane(EntryRef entry, const char* plane, const char* location);

// Sets one property; the registry retains key and value. Null key or value: ignored.
KZR_IOKIT_CONTROL void SetProperty(EntryRef entry, CFStringRef key, CFTypeRef value);
// Replaces all properties by a copy of `properties` (values retained, not copied); null clears.
KZR_IOKIT_CONTROL void SetProperties(EntryRef entry, CFDictionaryRef properties);

KZR_IOKIT_CONTROL void SetBusyState(EntryRef entry, uint32_t busyState);
// The kernel's retain count that IOObjectGetRetainCount reports for the entry (1 when never set).
KZR_IOKIT_CONTROL void SetRetainCount(EntryRef entry, uint32_t retainCount);

// ---- Looking at the registry ----

// The entry with this ID; an invalid ref when there is none.
KZR_IOKIT_CONTROL EntryRef FindEntry(uint64_t entryId);
// The entry's ID; 0 for a stale ref.
KZR_IOKIT_CONTROL uint64_t EntryId(EntryRef entry);
// The entry a handle stands for; an invalid ref for iterators, released, stale or unknown
// handles. Neither counted as a call nor reported as misuse.
KZR_IOKIT_CONTROL EntryRef EntryOfHandle(io_object_t handle);
// Returns a new handle to the entry that the caller owns (release it with IOObjectRelease);
// 0 for a stale ref. Not counted as a call of any I/O Kit function.
KZR_IOKIT_CONTROL io_registry_entry_t NewEntryHandle(EntryRef entry);
// Entries including the root.
KZR_IOKIT_CONTROL size_t EntryCount();
// Every registered plane, the six standard ones first, then the others in order of arrival.
KZR_IOKIT_CONTROL std::vector<std::string> PlaneNames();

// ---- Handle books ----

// Handles obtained and not yet released, over the whole process (a reset does not close them).
KZR_IOKIT_CONTROL size_t OpenHandleCount();
// Calls that named a released handle (double release, use after release), a handle never
// handed out (garbage), or a handle of the wrong kind (an iterator where an entry is expected,
// or the reverse). The null handle is not misuse: it gets the call's error result silently.
KZR_IOKIT_CONTROL size_t MisuseCount();
// One line per misuse, naming the call and the handle (the first 1000 are kept).
KZR_IOKIT_CONTROL std::vector<std::string> MisuseReports();
KZR_IOKIT_CONTROL void ClearMisuseReports();

// ---- Calls and faults ----

// The name that stands for every I/O Kit function at once in FailCall and CallCount: with it the
// nth I/O Kit call from now fails, whichever function it is.
constexpr const char* kAnyIOKitCall = "*";

// Makes the `nth` call from now (1: the next) of the named I/O Kit function fail with its error
// result: a non-zero kern_return_t, a 0 handle or count, NULL, or for IOIteratorReset no reset
// (a failing IOIteratorNext gives 0 and does not move the iterator). Outputs get the poison.
// A failing IOObjectRelease still drops the reference (a release cannot be retried); a failing
// IOServiceGetMatchingServices still consumes its dictionary. One countdown per function: arming
// again replaces it; `nth` below 1 disarms it. The countdown of kAnyIOKitCall runs beside those of
// the functions. False for a name that is no I/O Kit function here.
KZR_IOKIT_CONTROL bool FailCall(const char* function, int nth);
// Disarms every countdown and zeroes the injected count.
KZR_IOKIT_CONTROL void ClearFaults();
// Faults injected since the last ClearFaults or ResetRegistry.
KZR_IOKIT_CONTROL int InjectedFaultCount();
// Calls of the named function since the last ResetRegistry, failed ones included; -1 for a name
// that is no I/O Kit function here.
KZR_IOKIT_CONTROL int CallCount(const char* function);

// ---- Call log ----

// Empties the call log and starts it: from then on every I/O Kit call (failed ones included)
// adds a line, the function's name followed by what its handle argument names, if it takes one:
// "IOObjectRelease entry Accel", "IOIteratorNext iterator", "IOObjectRelease handle 0x1009" for a
// handle that is not open. Each property dictionary that IORegistryEntryCreateCFProperties hands
// out meanwhile adds "freed properties of <entry's default name>" where its last release falls,
// between the two calls around it (or at the end, when CallLog reads it).
KZR_IOKIT_CONTROL void StartCallLog();
// The lines logged since StartCallLog.
KZR_IOKIT_CONTROL std::vector<std::string> CallLog();
// Stops the log and forgets it; ResetRegistry does too. Off at load.
KZR_IOKIT_CONTROL void StopCallLog();

}  // namespace kzr::iokit

#endif
