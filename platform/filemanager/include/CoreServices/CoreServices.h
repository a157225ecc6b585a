/* The File Manager as the plug-in calls it: the records and calls of the macOS framework that
 * names file-system objects by FSRef, with the types of the 32-bit Intel process. Implemented by
 * the stand-in in platform/filemanager over this machine's own file system. */
#ifndef KZR_PLATFORM_CORESERVICES_H
#define KZR_PLATFORM_CORESERVICES_H

#include <CoreFoundation/CoreFoundation.h>

#ifdef __cplusplus
extern "C" {
#endif

#define FM_EXPORT extern __attribute__((visibility("default")))

typedef SInt16 OSErr;
typedef SInt32 OSStatus;
typedef UInt32 FSCatalogInfoBitmap;
typedef SInt16 FSVolumeRefNum;
typedef unsigned char Str63[64]; /* a length byte, then up to 63 bytes */

/* Results. Only noErr (0) means success; the others name why a call failed. */
enum {
  noErr = 0,
  nsvErr = -35,          /* no such volume: the FSRef names no object (an all-zero one, say) */
  ioErr = -36,           /* the call failed (a fault armed by a test) */
  fnfErr = -43,          /* no object at the path, or the object is gone */
  paramErr = -50,        /* a missing output, an unknown info bit, a buffer too small */
  errFSNameTooLong = -1450 /* a name that does not fit the record */
};

/* FSGetCatalogInfo's info bits: this stand-in fills the node ID only. */
enum {
  kFSCatInfoNone = 0x00000000,
  kFSCatInfoNodeID = 0x00000010
};

/* Node IDs: a volume's root directory is 2 and its parent, in an FSSpec of the root, is 1. */
enum {
  fsRtParID = 1,
  fsRtDirID = 2
};

/* An existing object of the file system, 80 bytes whose contents only the File Manager reads.
 * An all-zero FSRef names nothing. */
struct FSRef {
  UInt8 hidden[80];
};
typedef struct FSRef FSRef;

/* A name of up to 255 UTF-16 code units. */
struct HFSUniStr255 {
  UInt16 length;
  UniChar unicode[255];
};
typedef struct HFSUniStr255 HFSUniStr255;

/* What FSGetCatalogInfo reports; only the fields that its info bits name are filled. */
struct FSCatalogInfo {
  UInt16 nodeFlags;
  FSVolumeRefNum volume;
  UInt32 parentDirID;
  UInt32 nodeID;
};
typedef struct FSCatalogInfo FSCatalogInfo;

/* The older FSSpec record: a volume, the ID of the parent directory and the name. */
#pragma pack(push, 2)
struct FSSpec {
  FSVolumeRefNum vRefNum;
  SInt32 parID;
  Str63 name;
};
#pragma pack(pop)
typedef struct FSSpec FSSpec;

/* The FSRef of the object at a zero-terminated POSIX path (UTF-8 on macOS, any bytes here),
 * symbolic links followed; fnfErr when there is none. `isDirectory` may be NULL. */
FM_EXPORT OSStatus FSPathMakeRef(const UInt8* path, FSRef* ref, Boolean* isDirectory);

/* With kFSCatInfoNodeID in `whichInfo`, the node ID into `catalogInfo`; with `outName`, the
 * object's name; with `fsSpec`, its FSSpec; with `parentRef`, its parent's FSRef (all zero for
 * "/"). With no info bits and no outputs, only checks that `ref` names an
 * existing object. The outputs of a call that fails hold nothing the caller may use. */
FM_EXPORT OSErr FSGetCatalogInfo(const FSRef* ref, FSCatalogInfoBitmap whichInfo, FSCatalogInfo* catalogInfo,
                                 HFSUniStr255* outName, FSSpec* fsSpec, FSRef* parentRef);

/* Writes the object's zero-terminated POSIX path into `path`; fails when the path and its
 * terminating zero need more than `maxPathSize` bytes. */
FM_EXPORT OSStatus FSRefMakePath(const FSRef* ref, UInt8* path, UInt32 maxPathSize);

#ifdef __cplusplus
}

/* The records as callers hand them across (buffers of the host and of the platform). */
static_assert(sizeof(FSRef) == 80, "an FSRef is 80 bytes");
static_assert(sizeof(HFSUniStr255) == 2 + 510, "a length and 255 UTF-16 units");
static_assert(__builtin_offsetof(HFSUniStr255, unicode) == 2, "the units follow the length");
static_assert(__builtin_offsetof(FSCatalogInfo, nodeID) == 8, "the node ID at byte 8");
static_assert(sizeof(FSSpec) == 70 && __builtin_offsetof(FSSpec, name) == 6, "a volume, a parent ID, a Str63");
#endif

#endif
