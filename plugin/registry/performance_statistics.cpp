// The module method PerformanceStatistics: the "PerformanceStatistics" dictionary of the first
// "IOAccelerator" service, in the iterator's order, that carries one, as a new host Dictionary.
// A value of another type under that key is taken as no statistics, and the walk goes on to the
// next accelerator (a driver that published something else has published no counters).
#include <IOKit/IOKitLib.h>

#include "convert/dictionary_filling.h"
#include "registry/module_members.h"

namespace {

constexpr const char* kAcceleratorClass = "IOAccelerator";

// Returns the first service of `iterator` whose properties hold a statistics dictionary, which
// the caller owns along with `*properties` (to release with CFRelease); `*statistics` is borrowed
// from them. Every other service and property list taken on the way is released here. 0: none.
io_registry_entry_t FirstServiceWithStatistics(io_iterator_t iterator, CFDictionaryRef* properties,
                                               CFDictionaryRef* statistics) {
  for (io_registry_entry_t service; (service = IOIteratorNext(iterator)) != IO_OBJECT_NULL; IOObjectRelease(service)) {
    CFMutableDictionaryRef read = nullptr;
    if (IORegistryEntryCreateCFProperties(service, &read, kCFAllocatorDefault, 0) != KERN_SUCCESS || read == nullptr) {
      continue;
    }
    CFTypeRef value = CFDictionaryGetValue(read, CFSTR("PerformanceStatistics"));
    if (value != nullptr && CFGetTypeID(value) == CFDictionaryGetTypeID()) {
      *properties = read;
      *statistics = static_cast<CFDictionaryRef>(value);
      return service;
    }
    CFRelease(read);
  }
  return IO_OBJECT_NULL;
}

}  // namespace

// Returns a new Dictionary the caller owns, or nil; releases every handle and property list it takes.
REALobject getPerformanceStatistics() {
  io_iterator_t iterator = IO_OBJECT_NULL;
  if (IOServiceGetMatchingServices(kIOMasterPortDefault, IOServiceMatching(kAcceleratorClass), &iterator) !=
          KERN_SUCCESS ||
      iterator == IO_OBJECT_NULL) {
    return nullptr;
  }
  CFDictionaryRef properties = nullptr;
  CFDictionaryRef statistics = nullptr;
  REALobject result = nullptr;
  if (io_registry_entry_t service = FirstServiceWithStatistics(iterator, &properties, &statistics)) {
    result = FillHostDictionary(statistics);
    CFRelease(properties);
    IOObjectRelease(service);
  }
  IOObjectRelease(iterator);
  return result;
}
