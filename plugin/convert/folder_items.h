// Folder items from file URLs: the host FolderItem for the location a CFURL names, by the first
// of four routes through the host that gives one, or else a String Variant of the URL's absolute
// text. The conversion of property-list values hands every CFURL here.
#ifndef KZR_PLUGIN_CONVERT_FOLDER_ITEMS_H
#define KZR_PLUGIN_CONVERT_FOLDER_ITEMS_H

#include <CoreFoundation/CoreFoundation.h>

#include "frame/host_abi.h"

// Borrows `url`; returns a FolderItem or a String Variant with one lock the caller owns, or nil
// when not even the URL's text can be had. Every CF object made here is released before return.
REALobject FolderItemFromCFURL(CFURLRef url);

// The host's global method "GetTrueFolderItem(path As String, pathMode As Integer) As FolderItem"
// (null when the host lacks it), looked up once for the life of the library: after the lookup
// `doneGetTrueFolderItem` is true, whatever it found.
extern GetTrueFolderItemProc GetTrueFolderItem;
extern bool doneGetTrueFolderItem;

#endif
