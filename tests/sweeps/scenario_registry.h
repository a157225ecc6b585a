// The registry the sweeps' scenario runs over, built in the I/O Kit stand-in on the small
// registry of the node tests: beside its platform, PCI devices, display with two parents and its
// planes, a service whose class name is not ASCII, a disk under the SATA controller with two
// block-storage drivers (one a subclass) publishing "Statistics" and their "BSD Name", two
// accelerators under the graphics device (the first without "PerformanceStatistics"), the
// property list of every kind of value on the disk (which the scenario meets once) and data too
// large for a MemoryBlock on the display; the display and the USB controller have class names
// and names that meet the limits of I/O Kit's 128-byte name buffers. The files that its URLs name
// live in a temporary folder, which may serve many registries in turn.
#ifndef KZR_TESTS_SWEEPS_SCENARIO_REGISTRY_H
#define KZR_TESTS_SWEEPS_SCENARIO_REGISTRY_H

#include <string>

#include "registry/small_registry.h"
#include "support/files/temporary_folder.h"

namespace sweeps {

// The names at the buffers' limits: the display is of class kLongestClassName (a subclass of
// "IODisplayConnect") named kLongestUTF8Name, the USB controller of class kTooLongClassName (a
// subclass of "IOPCIDevice") named kTooLongName, in every plane that gives it no name of its own.
// 127 bytes: the longest that fits with its zero.
inline const std::string kLongestClassName = "IOLongestClass" + std::string(127 - 14, 'c');
// 127 bytes of UTF-8, a two-byte character last.
inline const std::string kLongestUTF8Name = "Clavier fran\xC3\xA7" "ais " + std::string(127 - 20, 'n') + "\xC3\xA9";
// 128 bytes: I/O Kit gives the first 127.
inline const std::string kTooLongClassName = "IOTooLongClass" + std::string(128 - 14, 'c');
// 200 bytes with one that is no UTF-8, cut as well.
inline const std::string kTooLongName = "caf\xE9 " + std::string(200 - 5, 'n');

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
