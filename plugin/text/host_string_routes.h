// The host calls that every route of the string builder ends in: a tagged copy of the bytes, or
// a build in the host's own encoding turned into UTF-8.
#ifndef KZR_PLUGIN_TEXT_HOST_STRING_ROUTES_H
#define KZR_PLUGIN_TEXT_HOST_STRING_ROUTES_H

#include <cstdint>

#include "frame/host_abi.h"

// Returns a new host string of the bytes, tagged with `encoding` when the host can tag it, owned
// by the caller; NULL without "REALBuildString" or when it fails.
REALstring BuildTaggedString(const void* data, int32_t length, uint32_t encoding);

// Returns a new UTF-8 host string that the caller owns, converted from a string the host builds in
// `encoding`; that intermediate string is unlocked here. NULL when either host call gives none.
REALstring BuildStringAsUTF8(const void* data, int32_t length, uint32_t encoding);

#endif
