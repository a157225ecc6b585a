// The walk over the block-storage drivers: the constructor opens it, NextDrive hands out each
// driver's whole property dictionary (an immutable copy, wrapped as "CFDictionaryKZR"), Reset
// starts it again, and "Close" or the destructor ends it, releasing the iterator once.
#include <utility>

#include "convert/cf_object_wrappers.h"
#include "drivestats/drive_statistics_data.h"
#include "drivestats/drive_statistics_members.h"
#include "registry/service_matching.h"

namespace {

// Returns a wrapper the caller owns around an immutable copy of the driver's properties, or nil
// when they cannot be read, copied or wrapped. The driver stays the caller's; every CF object
// obtained here is released here (the wrapper keeps a retain of its own on the copy).
REALobject WrapDriverProperties(io_registry_entry_t driver) {
  CFMutableDictionaryRef properties = nullptr;
  if (IORegistryEntryCreateCFProperties(driver, &properties, kCFAllocatorDefault, 0) != KERN_SUCCESS ||
      properties == nullptr) {
    return nullptr;
  }
  CFDictionaryRef copy = CFDictionaryCreateCopy(nullptr, properties);
  CFRelease(properties);
  if (copy == nullptr) return nullptr;
  REALobject wrapper = NewCFObjectWrapper("CFDictionaryKZR", copy);
  CFRelease(copy);
  return wrapper;
}

}  // namespace

extern "C" {

// Gives the instance the iterator over every "IOBlockStorageDriver" (0 when the search fails).
void DarwinDriveStatisticsConstructor(REALobject instance) {
  *IteratorWord(instance) = NewMatchingServicesIterator("IOBlockStorageDriver");
}

// Releases the instance's iterator and clears the word, so that a second call releases nothing.
void DarwinDriveStatisticsDestructor(REALobject instance) {
  if (io_iterator_t iterator = std::exchange(*IteratorWord(instance), IO_OBJECT_NULL)) IOObjectRelease(iterator);
}

// Returns the next driver's properties in a wrapper the caller owns; nil at the end of the walk,
// on a closed instance, and for a driver that gives none (the walk still moves past it).
REALobject DarwinDriveStatisticsNext(REALobject instance) {
  io_iterator_t iterator = *IteratorWord(instance);
  if (iterator == IO_OBJECT_NULL) return nullptr;
  io_registry_entry_t driver = IOIteratorNext(iterator);
  if (driver == IO_OBJECT_NULL) return nullptr;
  REALobject wrapper = WrapDriverProperties(driver);
  IOObjectRelease(driver);
  return wrapper;
}

void DarwinDriveStatisticsReset(REALobject instance) {
  if (io_iterator_t iterator = *IteratorWord(instance)) IOIteratorReset(iterator);
}

}  // extern "C"
