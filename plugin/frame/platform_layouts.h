// The layouts of what the plug-in hands to the frameworks and reads back from them, pinned in
// every build of the plug-in (plugin_main.cpp includes this): against the stand-ins here, for ELF
// and for Mach-O, and against the frameworks' own headers on a Mac. The numbers are those of the
// 32-bit Intel process, one set for every target. The host's tables are pinned beside their
// declarations (host_abi.h), the node's instance data in registry/node_data.h.
#ifndef KZR_PLUGIN_FRAME_PLATFORM_LAYOUTS_H
#define KZR_PLUGIN_FRAME_PLATFORM_LAYOUTS_H

#include <CoreFoundation/CoreFoundation.h>
#include <CoreServices/CoreServices.h>
#include <IOKit/IOKitLib.h>

#include <cstddef>

// The scalar types of the calls: 32-bit words, a byte for Boolean.
static_assert(sizeof(CFIndex) == 4 && sizeof(CFTypeID) == 4 && sizeof(CFOptionFlags) == 4, "CF's words");
static_assert(sizeof(Boolean) == 1, "Boolean is a byte");
static_assert(sizeof(UniChar) == 2, "UTF-16 units");
static_assert(sizeof(kern_return_t) == 4 && sizeof(io_object_t) == 4, "I/O Kit results and handles");
static_assert(sizeof(OSErr) == 2 && sizeof(OSStatus) == 4, "File Manager results");

// Passed and returned by value.
static_assert(sizeof(CFRange) == 8 && offsetof(CFRange, length) == 4, "CFRange: location, length");
static_assert(sizeof(CFGregorianDate) == 16, "CFGregorianDate: 16 bytes");
static_assert(offsetof(CFGregorianDate, month) == 4 && offsetof(CFGregorianDate, day) == 5 &&
                  offsetof(CFGregorianDate, hour) == 6 && offsetof(CFGregorianDate, minute) == 7,
              "CFGregorianDate: the year's word, then a byte each");
static_assert(offsetof(CFGregorianDate, second) == 8, "CFGregorianDate: the seconds' double at byte 8");

// Buffers the frameworks fill.
static_assert(sizeof(io_name_t) == 128 && sizeof(io_string_t) == 512, "I/O Kit's name and path buffers");
static_assert(sizeof(FSRef) == 80, "an FSRef is 80 bytes");
static_assert(sizeof(HFSUniStr255) == 512 && offsetof(HFSUniStr255, unicode) == 2, "a length, 255 UTF-16 units");
static_assert(offsetof(FSCatalogInfo, nodeID) == 8, "the catalog information's node ID at byte 8");
// Handed to the host's "FolderItemFromFSSpec", which reads it as the File Manager wrote it.
static_assert(sizeof(FSSpec) == 70, "an FSSpec is 70 bytes, packed to 2");
static_assert(offsetof(FSSpec, parID) == 2 && offsetof(FSSpec, name) == 6, "FSSpec: volume, parent ID at 2, name at 6");

#endif
