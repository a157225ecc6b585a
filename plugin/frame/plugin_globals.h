// Process-wide state of the plug-in, set once at entry and read on every call (no lock: the host
// calls the plug-in from one thread).
#ifndef KZR_PLUGIN_FRAME_PLUGIN_GLOBALS_H
#define KZR_PLUGIN_FRAME_PLUGIN_GLOBALS_H

#include <cstdint>

#include "frame/host_abi.h"

extern REALResolver gResolver;            // the resolver handed to REALPluginMain
extern double rbversion_rbversion;        // host version, 0.0 when the host reports none
extern int32_t CurrentREALControlVersion;  // structure version of every definition table, 9 to 13

// Host versions that change what the plug-in does.
constexpr double kHostVersionWideText = 2012.0;     // 16-bit text built with an encoding; string data read
constexpr double kHostVersionUTF32Text = 2013.0;    // 32-bit text built with an encoding
constexpr double kHostVersionOpaqueObjects = 2017.0; // arrays, MemoryBlocks and strings only through entries

#endif
