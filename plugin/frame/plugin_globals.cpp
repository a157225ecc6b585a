// Storage of the plug-in's process-wide state, at its load-time values.
#include "frame/plugin_globals.h"

REALResolver gResolver = nullptr;
double rbversion_rbversion = 0.0;
int32_t CurrentREALControlVersion = 13;
