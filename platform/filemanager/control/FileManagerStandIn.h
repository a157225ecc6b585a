// The control side of the File Manager stand-in: how tests arm call faults and count calls, and
// how the host stand-in turns the records the plug-in hands it back into POSIX paths without
// those lookups counting as calls. The plug-in never includes this header.
//
// How the stand-in maps the File Manager onto this machine's file system:
// - An FSRef names an object by its device and inode and the stand-in's record of its path
//   (symbolic links resolved); it stays valid while that path leads to the same object. Paths
//   of any length are walked one component at a time, so objects deeper than the system's
//   4,096-byte path limit have FSRefs too.
// - A volume's root directory is `/` and every mount point (a directory whose device differs
//   from its parent's, or that the kernel marks as a mount root); its node ID is 2. The parent
//   FSRef of a mount point is that of the folder holding it, as the system sees it; that of `/`
//   is all zero and its name empty. Other objects get node IDs from 16 up, one per object for
//   the life of the process.
// - Names are the bytes of the directory entry read as UTF-8; a name that is not valid UTF-8, or
//   longer than 255 UTF-16 units, has no HFSUniStr255 (FSGetCatalogInfo fails for it).
// - An FSSpec holds the parent directory's ID (2 with the volume's number for a child of a
//   volume root; 1 with that number for the root itself) and the name's UTF-8 bytes; a name of
//   more than 63 bytes is cut and ends in "#" and the object's node ID in hexadecimal.
// - A call that fails, for whatever reason, fills every output it was given with the poison of
//   standin/poison.h (every byte 0xA5): its FSRef, catalog information, name, FSSpec, flag, and
//   the path buffer, a text of 0xA5 as long as it holds. The File Manager promises nothing about the outputs of a
//   failed call. An FSRef of the poison handed to a call fails it with nsvErr and is booked as
//   misuse.
//
// The stand-in is single-threaded, like the host that calls the plug-in.
#ifndef KZR_PLATFORM_FILEMANAGER_STANDIN_H
#define KZR_PLATFORM_FILEMANAGER_STANDIN_H

#include <CoreServices/CoreServices.h>

#include <cstddef>
#include <string>
#include <vector>

#define KZR_FM_CONTROL __attribute__((visibility("default")))

namespace kzr::fm {

// ---- Calls and faults ----

// Makes the `nth` call from now (1: the next) of the named File Manager function fail with ioErr,
// its outputs filled with the poison. One countdown per function: arming again replaces it; `nth` below 1
// disarms it. False for a name that is no File Manager function here.
KZR_FM_CONTROL bool FailCall(const char* function, int nth);
// Disarms every countdown and zeroes InjectedFaultCount.
KZR_FM_CONTROL void ClearFaults();
// Faults that fired since the last ClearFaults.
KZR_FM_CONTROL int InjectedFaultCount();
// Calls of the named function since load or the last ResetCallCounts, failed ones included; -1
// for a name that is no File Manager function here.
KZR_FM_CONTROL int CallCount(const char* function);
KZR_FM_CONTROL void ResetCallCounts();

// ---- Misuse ----

// FSRefs of the poison handed to a call since the last clear, with one line each naming the call.
KZR_FM_CONTROL size_t MisuseCount();
KZR_FM_CONTROL std::vector<std::string> MisuseReports();
KZR_FM_CONTROL void ClearMisuseReports();

// ---- Paths for the host ----

// The POSIX path of the object `ref` names, of any length; false for an FSRef that names no
// existing object.
KZR_FM_CONTROL bool PathOfRef(const FSRef* ref, std::string* path);
// The POSIX path that `location` names (the object may be missing, its parent must exist); false
// when its volume or parent directory is unknown or gone, or its name is empty, "." or "..", or
// holds a "/" or a zero byte.
KZR_FM_CONTROL bool PathOfSpec(const FSSpec* location, std::string* path);
// True when an object exists at `path` (absolute, any length, symbolic links followed);
// `isDirectory`, when given, tells whether it is a directory.
KZR_FM_CONTROL bool ObjectExists(const std::string& path, bool* isDirectory = nullptr);

}  // namespace kzr::fm

#endif
