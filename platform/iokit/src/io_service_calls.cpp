// Services: matching dictionaries by class, the iterator over the matching services, and the busy
// state. A matching dictionary names the class under "IOProviderClass"; nothing else in it counts.
// When nothing matches, the call still succeeds with a valid empty iterator. A call that fails fills
// its out-parameter with the poison.
#include <IOKit/IOKitLib.h>

#include "call_support.h"
#include "cf_values.h"
#include "registry_walk.h"

using namespace kzr::iokit;

namespace {

CFStringRef ProviderClassKey() {
  return CFSTR("IOProviderClass");
}

// The class that a matching dictionary asks for; false when it names none.
bool ClassOfMatching(CFDictionaryRef matching, std::string* className) {
  if (CFGetTypeID(matching) != CFDictionaryGetTypeID()) return false;
  return TextOfCFString(CFDictionaryGetValue(matching, ProviderClassKey()), className);
}

kern_return_t OpenMatchingIterator(mach_port_t masterPort, CFDictionaryRef matching, io_iterator_t* existing) {
  bool fails = EnterCall(Call::IOServiceGetMatchingServices);
  std::string className;
  bool named = matching && ClassOfMatching(matching, &className);
  if (matching) CFRelease(matching);
  if (fails) return kIOReturnError;
  if (!named || !existing || masterPort != kIOMasterPortDefault) return kIOReturnBadArgument;
  Registry& registry = TheRegistry();
  io_iterator_t iterator = OpenIteratorHandle(ServicesOfClass(registry, registry.strings.Find(className)));
  if (!iterator) return kIOReturnNoMemory;
  *existing = iterator;
  return kIOReturnSuccess;
}

kern_return_t ReadBusyState(io_service_t service, uint32_t* busyState) {
  if (EnterCall(Call::IOServiceGetBusyState, service)) return kIOReturnError;
  uint32_t entry = EntryForCall(service, Call::IOServiceGetBusyState);
  if (entry == kNoEntry || !busyState) return kIOReturnBadArgument;
  *busyState = TheRegistry().EntryAt(entry)->busyState;
  return kIOReturnSuccess;
}

}  // namespace

// Returns a matching dictionary that the caller owns, or NULL for a null or non-UTF-8 name.
CFMutableDictionaryRef IOServiceMatching(const char* name) {
  if (EnterCall(Call::IOServiceMatching) || !name) return nullptr;
  CFStringRef className = CFStringCreateWithCString(nullptr, name, kCFStringEncodingUTF8);
  if (!className) return nullptr;
  CFMutableDictionaryRef matching = NewPropertyDictionary();
  if (matching) CFDictionarySetValue(matching, ProviderClassKey(), className);
  CFRelease(className);
  return matching;
}

// Consumes `matching` whatever happens; on success hands the caller a new iterator over the
// services of the class in registry order.
kern_return_t IOServiceGetMatchingServices(mach_port_t masterPort, CFDictionaryRef matching,
                                           io_iterator_t* existing) {
  return Poisoned(OpenMatchingIterator(masterPort, matching, existing), existing);
}

kern_return_t IOServiceGetBusyState(io_service_t service, uint32_t* busyState) {
  return Poisoned(ReadBusyState(service, busyState), busyState);
}
