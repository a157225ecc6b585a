// The routes to a FolderItem that FolderItemFromCFURL tries before it falls back on the URL's
// text: for an object that exists (through its parent, its POSIX path or its FSSpec) and for
// one that does not yet (through the folder that would hold it).
#ifndef KZR_PLUGIN_CONVERT_FOLDER_ITEM_ROUTES_H
#define KZR_PLUGIN_CONVERT_FOLDER_ITEM_ROUTES_H

#include <CoreFoundation/CoreFoundation.h>
#include <CoreServices/CoreServices.h>

#include <cstddef>

#include "frame/host_abi.h"

// Returns a FolderItem the caller owns for the existing object `item`, or nil.
REALobject FolderItemOfExistingObject(const FSRef& item);

// Borrows `url`; returns a FolderItem the caller owns for the missing object that `url` names in
// an existing folder, or nil.
REALobject FolderItemOfMissingObject(CFURLRef url);

// Returns the FolderItem the caller owns that the host's "GetTrueFolderItem" gives for the POSIX
// path of `length` bytes, or nil; the host string made for the path is unlocked on every exit.
REALobject TrueFolderItemOfPath(const char* path, size_t length);

#endif
