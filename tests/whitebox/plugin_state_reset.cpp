// The reset of the plug-in's globals: a new lookup epoch empties every host entry slot, and the
// cache of the host's global method is emptied.
#include "whitebox/plugin_state_reset.h"

#include "convert/folder_items.h"
#include "frame/host_entry_slot.h"
#include "frame/plugin_globals.h"

namespace kzr::whitebox {

void ResetPluginState(REALResolver resolver, double hostVersion) {
  gResolver = resolver;
  rbversion_rbversion = hostVersion;
  ++gHostEntryLookupEpoch;
  GetTrueFolderItem = nullptr;
  doneGetTrueFolderItem = false;
}

}  // namespace kzr::whitebox
