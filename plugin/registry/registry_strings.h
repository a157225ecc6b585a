// Host strings of the registry's own C strings: plane names, which are ASCII, and what I/O Kit
// writes into a buffer (class names, entry names, paths), which is ASCII or, for names beyond
// ASCII, UTF-8.
#ifndef KZR_PLUGIN_REGISTRY_REGISTRY_STRINGS_H
#define KZR_PLUGIN_REGISTRY_REGISTRY_STRINGS_H

#include <cstddef>

#include "frame/host_abi.h"

// Returns a new ASCII host string of the plane name `plane` that the caller owns, or nil.
REALstring NewPlaneString(const char* plane);

// Returns a new host string that the caller owns of the text in `buffer` (up to its first zero
// byte, at most `size` bytes), or nil for an empty text. It is tagged UTF-8 when the text is
// well-formed UTF-8 holding a byte of 0x80 or above, and ASCII otherwise: ASCII text as it is,
// and bytes that are no UTF-8, which no encoding is known for.
REALstring NewRegistryString(const char* buffer, size_t size);

#endif
