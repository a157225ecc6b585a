// Registration of the plug-in's classes and module with the host, in the layout the host's
// structure version asks for.
#ifndef KZR_PLUGIN_FRAME_REGISTRATION_H
#define KZR_PLUGIN_FRAME_REGISTRATION_H

#include <cstdint>

#include "frame/host_abi.h"

// The structure version for a host version: 13 from 2013.04, 12 from 2013.03, 11 from 2013.0,
// 10 from 2012.0, else 9 (a NaN included).
int32_t ChooseStructureVersion(double hostVersion);

void MyREALRegisterClass(REALclassDefinition* definition);
void MyREALRegisterModule(REALmoduleDefinition* definition);

#endif
