// Running one browser command: usage errors, snapshot errors, a plug-in that does not load and
// host exceptions become the exit codes that --help lists.
#include "browser.h"

#include <snapshot/snapshot_loader.h>

#include <stdexcept>

#include "command_line.h"
#include "commands.h"
#include "registered_printer.h"

namespace kzr::ioreg {
namespace {

using CommandFunction = int (*)(RegistryReader&, const BrowserOptions&, std::ostream&, std::ostream&);

struct CommandEntry {
  Command command;
  CommandFunction run;
};

const CommandEntry kCommands[] = {
    {Command::kTree, RunTree}, {Command::kShow, RunShow}, {Command::kChild, RunChild}, {Command::kMatch, RunMatch},
    {Command::kHtml, RunHtml},
};

// Loads the options' snapshots (the bundled sample when none is named); the loader's message on
// failure. A snapshot that loads in part (cut off, clipped) adds its warnings.
std::optional<std::string> LoadRegistry(const BrowserOptions& options, std::vector<std::string>& warnings) {
  std::vector<snapshot::SnapshotSource> sources;
  for (const std::string& argument : options.snapshots) sources.push_back(snapshot::ParseSnapshotArgument(argument));
  if (sources.empty()) sources.push_back({KZR_SAMPLE_SNAPSHOT, ""});
  return snapshot::LoadSnapshots(sources, &warnings);
}

int RunWithHost(const BrowserOptions& options, std::ostream& out, std::ostream& err) {
  host::HostConfig config;
  config.version = options.hostVersion;
  config.siblings = host::SiblingClasses::kAll;  // as with the family's other plug-ins loaded
  config.pluginPath = KZR_PLUGIN_PATH;
  host::Host host(config);
  if (options.command == Command::kRegistered) {
    PrintRegistered(host, out);
    return kExitSuccess;
  }
  RegistryReader reader(host);
  for (const CommandEntry& entry : kCommands) {
    if (entry.command == options.command) return entry.run(reader, options, out, err);
  }
  return kExitBadInput;
}

}  // namespace

int RunBrowser(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  const ParsedCommandLine parsed = ParseCommandLine(arguments);
  if (!parsed.options) {
    err << "kzr-ioreg: " << parsed.error << "\n" << UsageText();
    return kExitBadInput;
  }
  const BrowserOptions& options = *parsed.options;
  if (options.command == Command::kHelp) {
    out << UsageText();
    return kExitSuccess;
  }
  if (options.command != Command::kRegistered) {
    std::vector<std::string> warnings;
    if (const std::optional<std::string> error = LoadRegistry(options, warnings)) {
      err << "kzr-ioreg: " << *error << "\n";
      return kExitBadInput;
    }
    for (const std::string& warning : warnings) err << "kzr-ioreg: warning: " << warning << "\n";
  }
  try {
    return RunWithHost(options, out, err);
  } catch (const HostExceptionSeen& seen) {
    out.flush();
    err << seen.what() << "\n";
    return kExitHostException;
  } catch (const std::exception& failure) {
    err << "kzr-ioreg: " << failure.what() << "\n";
    return kExitNoPlugin;
  }
}

}  // namespace kzr::ioreg
