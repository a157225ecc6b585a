// Every I/O Kit function of the stand-in by name, with its call count and its fault countdown:
// each function starts with EnterCall, which counts the call and tells whether an armed fault
// fires on it.
#ifndef KZR_IOKIT_CALL_BOOK_H
#define KZR_IOKIT_CALL_BOOK_H

#include <cstddef>
#include <cstdint>

namespace kzr::iokit {

#define KZR_IOKIT_CALLS(X)                                                                            \
  X(IOObjectRelease) X(IOObjectRetain) X(IOObjectGetClass) X(IOObjectGetRetainCount) X(IOIteratorNext) \
  X(IOIteratorReset) X(IOServiceMatching) X(IOServiceGetMatchingServices) X(IOServiceGetBusyState)     \
  X(IORegistryGetRootEntry) X(IORegistryEntryGetChildIterator) X(IORegistryEntryGetParentIterator)      \
  X(IORegistryEntryGetNameInPlane) X(IORegistryEntryGetPath) X(IORegistryEntryCopyPath)                 \
  X(IORegistryEntryCreateCFProperties)

enum class Call : size_t {
#define KZR_IOKIT_CALL_ENUMERATOR(name) name,
  KZR_IOKIT_CALLS(KZR_IOKIT_CALL_ENUMERATOR)
#undef KZR_IOKIT_CALL_ENUMERATOR
};

const char* CallName(Call call);

// Counts a call of `call` and logs it with its handle argument (0: none); true when an armed
// fault fires on it, so that the call must fail.
bool EnterCall(Call call, uint32_t handle = 0);

// Zeroes every call count (the control side's FailCall, ClearFaults, InjectedFaultCount and
// CallCount are defined beside it).
void ForgetCalls();

}  // namespace kzr::iokit

#endif
