// Class and module registration: instance sizes rounded to 16 bytes, the structure version written
// into word 0, and the version-9 narrowing for the oldest hosts.
#include "frame/registration.h"

#include "frame/host_entry_slot.h"
#include "frame/table_narrowing.h"

namespace {

// Picks the structure version that suits a host and passes definitions on in that layout. Both
// register functions edit the definition in place before they look up the host entry, so the
// tables must be writable. CurrentREALControlVersion has to be set first, and a definition may
// pass through once only, since narrowing expects the wide layout as its input.
constexpr int32_t kNarrowStructureVersion = 9;

OnceEntry<PluginRegisterClassProc> registerClass("PluginRegisterClass");
OnceEntry<PluginRegisterModuleProc> registerModule("PluginRegisterModule");

uint32_t RoundUpTo16(uint32_t size) {
  // The sum is made in 64 bits so that adding 15 cannot wrap. 20 becomes 32, 32 stays 32, and a
  // result above 0xFFFFFFF0 is held at that multiple of 16.
  uint64_t rounded = (static_cast<uint64_t>(size) + 15) & ~static_cast<uint64_t>(15);
  return rounded > 0xFFFFFFF0u ? 0xFFFFFFF0u : static_cast<uint32_t>(rounded);
}

}  // namespace

int32_t ChooseStructureVersion(double hostVersion) {
  if (hostVersion >= 2013.04) return 13;
  if (hostVersion >= 2013.03) return 12;
  if (hostVersion >= 2013.0) return 11;
  if (hostVersion >= 2012.0) return 10;
  return kNarrowStructureVersion;
}

void MyREALRegisterClass(REALclassDefinition* definition) {
  definition->dataSize = RoundUpTo16(definition->dataSize);
  if (CurrentREALControlVersion > kNarrowStructureVersion) {
    definition->version = static_cast<uint32_t>(CurrentREALControlVersion);
  } else {
    NarrowClassDefinition(definition, static_cast<uint32_t>(CurrentREALControlVersion));
  }
  if (auto proc = registerClass.get()) proc(definition);
}

void MyREALRegisterModule(REALmoduleDefinition* definition) {
  if (CurrentREALControlVersion > kNarrowStructureVersion) {
    definition->version = static_cast<uint32_t>(CurrentREALControlVersion);
  } else {
    NarrowModuleDefinition(definition, static_cast<uint32_t>(CurrentREALControlVersion));
  }
  if (auto proc = registerModule.get()) proc(definition);
}
