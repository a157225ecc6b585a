// White-box only: puts the plug-in's process-wide state (resolver, host version, host entry
// slots, the global-method cache) back to how a fresh load would meet a host, so that one test
// binary can link the plug-in's sources once and still meet a new host configuration in every
// test.
#ifndef KZR_TESTS_WHITEBOX_PLUGIN_STATE_RESET_H
#define KZR_TESTS_WHITEBOX_PLUGIN_STATE_RESET_H

#include "frame/host_abi.h"

namespace kzr::whitebox {

// Every host entry slot is looked up afresh through `resolver`; the version is the one the host
// reports (0.0 for none), as REALPluginMain would store it.
void ResetPluginState(REALResolver resolver, double hostVersion);

}  // namespace kzr::whitebox

#endif
