// The library's one exported function: the host calls it once after loading the plug-in.
// Every build of the plug-in checks here the layouts it shares with the frameworks.
#include "frame/platform_layouts.h"
#include "frame/plugin_definitions.h"
#include "frame/plugin_globals.h"
#include "frame/registration.h"

// Stores the resolver before anything else, because the two classes and the module registered at
// the end find their host entries through it. The structure version must be settled before
// registration too, since it picks the layout.
extern "C" __attribute__((visibility("default"))) void REALPluginMain(REALResolver resolver) {
  gResolver = resolver;
  if (resolver != nullptr) {
    if (auto getVersion = reinterpret_cast<REALGetRBVersionProc>(resolver("REALGetRBVersion"))) {
      rbversion_rbversion = getVersion();
    }
  }
  // Without a version entry the host version is still 0.0 here, which gives 9.
  CurrentREALControlVersion = ChooseStructureVersion(rbversion_rbversion);
  if (resolver == nullptr) return;
  if (auto reportVersion = reinterpret_cast<RegisterPluginVersionProc>(resolver("RegisterPluginVersion"))) {
    reportVersion(CurrentREALControlVersion);
  }
  MyREALRegisterClass(&IORegistryNodeClass);
  MyREALRegisterModule(&IORegistryModule);
  MyREALRegisterClass(&DarwinDriveStatisticsClass);
}
