// The registry the sweeps' scenario runs over, built in the I/O Kit stand-in on the small
// registry of the node tests: beside its platform, PCI devices, display with two parents and its
// planes, a service whose class name is not ASCII, a disk under the SATA controller with two
// block-storage drivers (one a subclass) publishing "Statistics" and their "BSD Name", two
// accelerators under the graphics device (the first without "PerformanceStatistics"), the
// property list of every kind of value on the disk (which the scenario meets once) and data too
// large for a MemoryBlock on the display. The files that its URLs name live in a temporary
// folder, which may serve many registries in turn.
#ifndef KZR_TESTS_SWEEPS_SCENARIO_REGISTRY_H
#define KZR_TESTS_SWEEPS_SCENARIO_REGISTRY_H

#include "registry/small_registry.h"
#include "support/files/temporary_folder.h"

namespace sweeps {

// The folder the URLs point into, holding what they name that exists: "notes.txt", "sub", and
// a folder nested deeper than a POSIX path buffer reaches, holding "caf\xE9".
class ScenarioFiles {
 public:
  ScenarioFiles();
  const std::string& path() const { return folder_.path(); }
  const std::string& deepPath() const { return deep_; }

 private:
  kzr::files::TemporaryFolder folder_;
  std::string deep_;
};

class ScenarioRegistry {
 public:
  // Empties the registry and builds the scenario's in it, its URLs pointing into `files`.
  explicit ScenarioRegistry(const ScenarioFiles& files);

  const SmallRegistry& small() const { return small_; }

 private:
  SmallRegistry small_;
};

}  // namespace sweeps

#endif
