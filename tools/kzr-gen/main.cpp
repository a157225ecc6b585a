// kzr-gen: writes the sample Mac's registry and synthetic registries as snapshot files, and
// loads snapshot files into the I/O Kit stand-in (to check them and to measure the loader).
//
//   kzr-gen sample OUT.ioreg
//   kzr-gen synthetic [--entries N] [--fan-out N] [--depth N] [--wide N] [--properties N] [--form save|binary|xml] OUT
//   kzr-gen load [PLANE=]SNAPSHOT...
//
// The form of a synthetic file is an explorer's save for an ".ioreg" name and binary `ioreg -a`
// output (IOService) otherwise. A save holds about 270 to 410 bytes per entry, binary `ioreg -a`
// output about 70 to 110 (without --properties, which adds N properties to every entry but the
// root, in the mix a real registry has): a registry of a million entries fits the loader's size limit only in
// the latter form.
#include "sample_description.h"

#include <snapshot/snapshot_loader.h>
#include <snapshot/snapshot_writer.h>
#include <snapshot/synthetic_registry.h>

#include <IOKitStandIn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace kzr::snapshot;

constexpr int kUsageError = 64;
constexpr int kSnapshotError = 2;

int Usage() {
  std::fprintf(stderr,
               "usage: kzr-gen sample OUT.ioreg\n"
               "       kzr-gen synthetic [--entries N] [--fan-out N] [--depth N] [--wide N] [--properties N] [--form save|binary|xml] OUT\n"
               "       kzr-gen load [PLANE=]SNAPSHOT...\n");
  return kUsageError;
}

bool EndsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

int WriteModel(const RegistryModel& model, const std::string& path, const std::string& form) {
  std::optional<std::string> bytes;
  if (form == "save") bytes = IoregSaveBytes(model);
  else if (form == "binary") bytes = IoregPlistBytes(model, "IOService", PlistForm::Binary);
  else if (form == "xml") bytes = IoregPlistBytes(model, "IOService", PlistForm::Xml);
  else return Usage();
  if (!bytes) {
    std::fprintf(stderr, "kzr-gen: the IOService plane nests too deeply for ioreg -a output\n");
    return kSnapshotError;
  }
  if (const auto error = WriteSnapshotFile(path, *bytes)) {
    std::fprintf(stderr, "kzr-gen: %s\n", error->c_str());
    return kSnapshotError;
  }
  std::printf("%s: %zu entries, %zu bytes\n", path.c_str(), model.entries.size(), bytes->size());
  return 0;
}

// Reads the options of `synthetic` into `shape` and `form`; false on a bad option.
bool ReadShape(const std::vector<std::string>& options, RegistryShape& shape, std::string& form) {
  const std::pair<const char*, uint32_t*> numbers[] = {
      {"--entries", &shape.entries}, {"--fan-out", &shape.fanOut}, {"--depth", &shape.depth}, {"--wide", &shape.wideChildren},
      {"--properties", &shape.properties}};
  for (size_t i = 0; i + 1 < options.size(); i += 2) {
    if (options[i] == "--form") {
      form = options[i + 1];
      continue;
    }
    uint32_t* target = nullptr;
    for (const auto& [name, field] : numbers) target = options[i] == name ? field : target;
    char* end = nullptr;
    const unsigned long value = std::strtoul(options[i + 1].c_str(), &end, 10);
    if (!target || *end != '\0' || value > 10'000'000) return false;
    *target = static_cast<uint32_t>(value);
  }
  return options.size() % 2 == 0 && shape.entries >= 1 && shape.fanOut >= 1;
}

int Synthetic(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return Usage();
  const std::string& path = arguments.back();
  RegistryShape shape;
  std::string form = EndsWith(path, ".ioreg") ? "save" : "binary";
  if (!ReadShape({arguments.begin(), arguments.end() - 1}, shape, form)) return Usage();
  return WriteModel(MakeSyntheticRegistry(shape), path, form);
}

int Load(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return Usage();
  std::vector<SnapshotSource> sources;
  for (const std::string& argument : arguments) sources.push_back(ParseSnapshotArgument(argument));
  if (const auto error = LoadSnapshots(sources)) {
    std::fprintf(stderr, "kzr-gen: %s\n", error->c_str());
    return kSnapshotError;
  }
  std::printf("%zu entries in the planes", kzr::iokit::EntryCount());
  for (const std::string& plane : kzr::iokit::PlaneNames()) std::printf(" %s", plane.c_str());
  std::printf("\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  const std::vector<std::string> arguments(argv + 2, argv + argc);
  if (command == "sample" && arguments.size() == 1) return WriteModel(kzr::gen::MakeSampleRegistry(), arguments[0], "save");
  if (command == "synthetic") return Synthetic(arguments);
  if (command == "load") return Load(arguments);
  return Usage();
}
