// The iterator over the services of a class, with the default master port.
#include "registry/service_matching.h"

// Returns an iterator the caller owns; the matching dictionary goes to I/O Kit, which releases it.
io_iterator_t NewMatchingServicesIterator(const char* className) {
  CFMutableDictionaryRef matching = IOServiceMatching(className);
  if (matching == nullptr) return IO_OBJECT_NULL;
  io_iterator_t iterator = IO_OBJECT_NULL;
  if (IOServiceGetMatchingServices(kIOMasterPortDefault, matching, &iterator) != KERN_SUCCESS) return IO_OBJECT_NULL;
  return iterator;
}
