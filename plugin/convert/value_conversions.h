// The conversions GetCFTypeAsVariant chooses among by type. Each borrows `value`, which is of
// the type its name says, and returns a host value with one lock the caller owns, or nil.
#ifndef KZR_PLUGIN_CONVERT_VALUE_CONVERSIONS_H
#define KZR_PLUGIN_CONVERT_VALUE_CONVERSIONS_H

#include <CoreFoundation/CoreFoundation.h>

#include "frame/host_abi.h"

// Variants made by the host.
REALobject BooleanToHost(CFTypeRef value);
REALobject NumberToHost(CFTypeRef value);
REALobject StringToHost(CFTypeRef value);
// Objects of the host's own classes.
REALobject DataToHost(CFTypeRef value);
REALobject DateToHost(CFTypeRef value);
REALobject ArrayToHost(CFTypeRef value);
REALobject DictionaryToHost(CFTypeRef value);

#endif
