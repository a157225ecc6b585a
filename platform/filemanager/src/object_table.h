// The objects the stand-in has handed out FSRefs for, each with its index for good: what an
// FSRef holds, what node IDs and FSSpecs are made of, and the check that a recorded object is
// still where it was.
#ifndef KZR_FM_OBJECT_TABLE_H
#define KZR_FM_OBJECT_TABLE_H

#include <CoreServices/CoreServices.h>

#include <cstdint>

#include "path_walk.h"

namespace kzr::fm {

constexpr UInt32 kFirstObjectNodeID = 16;  // node IDs below are the volume roots' and reserved

// Records the walked object (or, when its device and inode are known, its latest path) and
// returns its index.
uint32_t NoteObject(const WalkedObject& object);
// The recorded object of that index as it is now; false when there is none or its path no
// longer leads to it.
bool CurrentObject(uint32_t index, WalkedObject* object);

// An FSRef for the object of that index, and back: false (with `result` telling why) for an FSRef
// that names nothing, or an object that is gone.
void MakeRef(uint32_t index, const WalkedObject& object, FSRef* ref);
bool ObjectOfRef(const FSRef* ref, uint32_t* index, WalkedObject* object, OSErr* result);

// The node ID FSGetCatalogInfo reports: fsRtDirID for a volume root, else one of its own.
UInt32 NodeIDOf(uint32_t index, const WalkedObject& object);
// The index of the object with that node ID of its own; false for volume roots and unknown IDs.
bool IndexOfNodeID(UInt32 nodeID, uint32_t* index);

// The number of the volume whose root directory is at `volumePath` (-1, -2, ... in order of
// first use), and back.
FSVolumeRefNum VolumeNumber(const std::string& volumePath);
bool VolumePath(FSVolumeRefNum number, std::string* volumePath);

}  // namespace kzr::fm

#endif
