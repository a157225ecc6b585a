/* I/O Kit as the plug-in calls it: the names and signatures of the macOS framework with the
 * types of the 32-bit Intel process (handles are 32-bit port names, kern_return_t an int).
 * Implemented by the in-memory registry in platform/iokit. */
#ifndef KZR_PLATFORM_IOKITLIB_H
#define KZR_PLATFORM_IOKITLIB_H

#include <CoreFoundation/CoreFoundation.h>

#ifdef __cplusplus
extern "C" {
#endif

#define IOKIT_EXPORT extern __attribute__((visibility("default")))
/* Functions that newer systems add: callers test them for presence at run time. */
#ifdef KZR_IOKIT_BUILDING_LIBRARY
#define IOKIT_WEAK_IMPORT
#else
#define IOKIT_WEAK_IMPORT __attribute__((weak))
#endif

typedef int kern_return_t;
typedef unsigned int mach_port_t;
typedef int boolean_t;
typedef mach_port_t io_object_t;
typedef io_object_t io_registry_entry_t;
typedef io_object_t io_service_t;
typedef io_object_t io_iterator_t;
typedef char io_name_t[128];
typedef char io_string_t[512];
typedef UInt32 IOOptionBits;

#define MACH_PORT_NULL ((mach_port_t)0)
#define IO_OBJECT_NULL ((io_object_t)0)
#define KERN_SUCCESS 0
#define kIOReturnSuccess 0
#define kIOReturnError ((kern_return_t)0xe00002bc)
#define kIOReturnNoMemory ((kern_return_t)0xe00002bd)
#define kIOReturnBadArgument ((kern_return_t)0xe00002c2)
#define kIOReturnNotFound ((kern_return_t)0xe00002f0)
#define kIOReturnNotAttached ((kern_return_t)0xe00002d5)
#define kIOReturnNoSpace ((kern_return_t)0xe00002c1)

IOKIT_EXPORT const mach_port_t kIOMasterPortDefault;

IOKIT_EXPORT kern_return_t IOObjectRelease(io_object_t object);
IOKIT_EXPORT kern_return_t IOObjectRetain(io_object_t object);
IOKIT_EXPORT kern_return_t IOObjectGetClass(io_object_t object, io_name_t className);
IOKIT_EXPORT uint32_t IOObjectGetRetainCount(io_object_t object);

IOKIT_EXPORT io_object_t IOIteratorNext(io_iterator_t iterator);
IOKIT_EXPORT void IOIteratorReset(io_iterator_t iterator);

/* A matching dictionary for services of a class (or a subclass), owned by the caller... */
IOKIT_EXPORT CFMutableDictionaryRef IOServiceMatching(const char* name);
/* ...which this call consumes, whatever it returns. */
IOKIT_EXPORT kern_return_t IOServiceGetMatchingServices(mach_port_t masterPort, CFDictionaryRef matching,
                                                        io_iterator_t* existing);
IOKIT_EXPORT kern_return_t IOServiceGetBusyState(io_service_t service, uint32_t* busyState);

IOKIT_EXPORT io_registry_entry_t IORegistryGetRootEntry(mach_port_t masterPort);
IOKIT_EXPORT kern_return_t IORegistryEntryGetChildIterator(io_registry_entry_t entry, const io_name_t plane,
                                                           io_iterator_t* iterator);
IOKIT_EXPORT kern_return_t IORegistryEntryGetParentIterator(io_registry_entry_t entry, const io_name_t plane,
                                                            io_iterator_t* iterator);
IOKIT_EXPORT kern_return_t IORegistryEntryGetNameInPlane(io_registry_entry_t entry, const io_name_t plane,
                                                         io_name_t name);
/* Paths read "IOService:/AppleACPIPlatformExpert/PCI0@0": the plane, then the entries below the
 * root's first child in the plane, which (like the root) is "IOService:/" itself. */
IOKIT_EXPORT kern_return_t IORegistryEntryGetPath(io_registry_entry_t entry, const io_name_t plane,
                                                  io_string_t path);
IOKIT_EXPORT CFStringRef IORegistryEntryCopyPath(io_registry_entry_t entry, const io_name_t plane) IOKIT_WEAK_IMPORT;
IOKIT_EXPORT kern_return_t IORegistryEntryCreateCFProperties(io_registry_entry_t entry,
                                                             CFMutableDictionaryRef* properties,
                                                             CFAllocatorRef allocator, IOOptionBits options);

#ifdef __cplusplus
}
#endif

#endif
