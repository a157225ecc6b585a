// kzr-gen: writes the sample Mac's registry and synthetic registries as snapshot files, and
// loads snapshot files into the I/O Kit stand-in (to check them and to measure the loader).
//
//   kzr-gen sample [FORM OPTIONS] OUT
//   kzr-gen synthetic [--entries N] [--fan-out N] [--depth N] [--wide N] [--properties N] [FORM OPTIONS] OUT
//   kzr-gen load [PLANE=]SNAPSHOT...
// where FORM OPTIONS are [--form save|binary|xml|text] [--plane PLANE] [--width N]: binary or
// XML `ioreg -a` output and `ioreg -l` text show one plane (IOService unless named), text is
// clipped at N columns where a width is given.
//
// Without --form, the sample is written as an explorer's save, a synthetic file as a save for
// an ".ioreg" name and as binary `ioreg -a` output otherwise. A save holds about 270 to 410
// bytes per entry, binary `ioreg -a` output about 70 to 110 (without --properties, which adds N
// properties to every entry but the root, in the mix a real registry has): a registry of a
// million entries fits the loader's size limit only in the latter form.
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

// How a model is written.
struct OutputForm {
  std::string form;
  std::string plane = "IOService";
  TextForm text;
};

int Usage() {
  std::fprintf(stderr,
               "usage: kzr-gen sample [FORM OPTIONS] OUT\n"
               "       kzr-gen synthetic [--entries N] [--fan-out N] [--depth N] [--wide N] [--properties N] [FORM OPTIONS] OUT\n"
               "       kzr-gen load [PLANE=]SNAPSHOT...\n"
               "FORM OPTIONS: [--form save|binary|xml|text] [--plane PLANE] [--width N]\n");
  return kUsageError;
}

bool EndsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

int WriteModel(const RegistryModel& model, const std::string& path, const OutputForm& output) {
  std::optional<std::string> bytes;
  if (output.form == "save") bytes = IoregSaveBytes(model);
  else if (output.form == "binary") bytes = IoregPlistBytes(model, output.plane, PlistForm::Binary);
  else if (output.form == "xml") bytes = IoregPlistBytes(model, output.plane, PlistForm::Xml);
  else if (output.form == "text") bytes = IoregTextBytes(model, output.plane, output.text);
  else return Usage();
  if (!bytes) {
    std::fprintf(stderr, "kzr-gen: the registry has no plane %s, or it nests too deeply for ioreg -a output\n", output.plane.c_str());
    return kSnapshotError;
  }
  if (const auto error = WriteSnapshotFile(path, *bytes)) {
    std::fprintf(stderr, "kzr-gen: %s\n", error->c_str());
    return kSnapshotError;
  }
  std::printf("%s: %zu entries, %zu bytes\n", path.c_str(), model.entries.size(), bytes->size());
  return 0;
}

// Reads `options` into `shape` (synthetic registries only) and `output`; false on a bad option.
bool ReadOptions(const std::vector<std::string>& options, RegistryShape* shape, OutputForm& output) {
  RegistryShape unused;
  RegistryShape& into = shape ? *shape : unused;
  const std::pair<const char*, uint32_t*> numbers[] = {{"--entries", shape ? &into.entries : nullptr},
                                                       {"--fan-out", shape ? &into.fanOut : nullptr},
                                                       {"--depth", shape ? &into.depth : nullptr},
                                                       {"--wide", shape ? &into.wideChildren : nullptr},
                                                       {"--properties", shape ? &into.properties : nullptr},
                                                       {"--width", &output.text.width}};
  for (size_t i = 0; i + 1 < options.size(); i += 2) {
    if (options[i] == "--form" || options[i] == "--plane") {
      (options[i] == "--form" ? output.form : output.plane) = options[i + 1];
      continue;
    }
    uint32_t* target = nullptr;
    for (const auto& [name, field] : numbers) target = options[i] == name ? field : target;
    char* end = nullptr;
    const unsigned long value = std::strtoul(options[i + 1].c_str(), &end, 10);
    if (!target || *end != '\0' || value > 10'000'000) return false;
    *target = static_cast<uint32_t>(value);
  }
  return options.size() % 2 == 0 && into.entries >= 1 && into.fanOut >= 1;
}

int Write(const std::vector<std::string>& arguments, bool synthetic) {
  if (arguments.empty()) return Usage();
  const std::string& path = arguments.back();
  RegistryShape shape;
  OutputForm output{synthetic && !EndsWith(path, ".ioreg") ? "binary" : "save"};
  if (!ReadOptions({arguments.begin(), arguments.end() - 1}, synthetic ? &shape : nullptr, output)) return Usage();
  return WriteModel(synthetic ? MakeSyntheticRegistry(shape) : kzr::gen::MakeSampleRegistry(), path, output);
}

int Load(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return Usage();
  std::vector<SnapshotSource> sources;
  for (const std::string& argument : arguments) sources.push_back(ParseSnapshotArgument(argument));
  std::vector<std::string> warnings;
  if (const auto error = LoadSnapshots(sources, &warnings)) {
    std::fprintf(stderr, "kzr-gen: %s\n", error->c_str());
    return kSnapshotError;
  }
  for (const std::string& warning : warnings) std::fprintf(stderr, "kzr-gen: warning: %s\n", warning.c_str());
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
  if (command == "sample" || command == "synthetic") return Write(arguments, command == "synthetic");
  if (command == "load") return Load(arguments);
  return Usage();
}
