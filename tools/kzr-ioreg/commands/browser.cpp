// Running one browser command: usage errors, snapshot errors, a plug-in that does not load and
// host exceptions become the exit codes that --help lists.
#include "commands/browser.h"

#include <stdexcept>

#include "command_line/command_line.h"
#include "commands/commands.h"
#include "json/load_warnings_writer.h"
#include "loading/snapshot_arguments.h"
#include "text/load_warnings.h"
#include "text/registered_printer.h"

namespace kzr::ioreg {
namespace {

using CommandFunction = int (*)(RegistryReader&, const BrowserOptions&, std::ostream&, std::ostream&);

struct CommandEntry {
  Command command;
  CommandFunction run;
};

// One row for each command that works through a RegistryReader. Registered, help and version have
// no row, because they are answered before the table is searched.
const CommandEntry kCommands[] = {
    {Command::kTree, RunTree},     {Command::kShow, RunShow},     {Command::kChild, RunChild},
    {Command::kMatch, RunMatch},   {Command::kDrives, RunDrives}, {Command::kGpu, RunGpu},
    {Command::kFind, RunFind},     {Command::kDiff, RunDiff},     {Command::kHtml, RunHtml},
    {Command::kPlanes, RunPlanes},   {Command::kIoreg, RunIoreg},
};

int RunWithHost(const BrowserOptions& options, host::Bookkeeping books, std::ostream& out, std::ostream& err) {
  // Made before the reader, which is built on it; as locals are destroyed in reverse order, the
  // host outlives the reader.
  host::Host host(BrowserHostConfig(options.hostVersion, books, options.plugin));
  if (options.command == Command::kRegistered) {
    PrintRegistered(host, out);
    return kExitSuccess;
  }
  RegistryReader reader(host);
  for (const CommandEntry& entry : kCommands) {
    if (entry.command == options.command) return entry.run(reader, options, out, err);
  }
  // Reached only by a command with neither a row in kCommands nor a branch of its own, so a new
  // Command value needs one or the other.
  return kExitBadInput;
}

}  // namespace

void ShowLoadWarnings(const BrowserOptions& options, const std::vector<LoadWarning>& warnings, std::ostream& err) {
  if (options.quiet) return;
  // The order sets the precedence: -q silences the JSON list too, and --json wins over --verbose.
  if (options.json) return WriteLoadWarningsJson(warnings, err);
  WriteLoadWarnings(warnings, options.verbose, err);
}

host::HostConfig BrowserHostConfig(std::optional<double> hostVersion, host::Bookkeeping books, const std::string& plugin) {
  host::HostConfig config;
  config.version = hostVersion;
  config.siblings = host::SiblingClasses::kAll;
  config.books = books;
  config.pluginPath = KZR_PLUGIN_PATH;
  config.chosenPluginPath = plugin;
  return config;
}

// The steps run from cheap to costly: parsing, then help and version, then the snapshots, then the
// host. A snapshot that fails to load therefore gives 2 before any plug-in is tried.
int RunBrowser(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err, host::Bookkeeping books) {
  const ParsedCommandLine parsed = ParseCommandLine(arguments);
  if (!parsed.options) {
    err << UsageError(parsed);
    return kExitBadInput;
  }
  const BrowserOptions& options = *parsed.options;
  if (options.command == Command::kHelp) {
    out << UsageText(options.helpOf);
    return kExitSuccess;
  }
  if (options.command == Command::kVersion) {
    out << VersionText(BrowserHostConfig(options.hostVersion).pluginPath);
    return kExitSuccess;
  }
  // diff loads its own two snapshots, one after the other.
  const bool loadsItsOwn = options.command == Command::kRegistered || options.command == Command::kDiff;
  const bool keepsModel = options.command == Command::kIoreg;  // for what no member of the plug-in gives
  // Registered skips this step as well, though it loads no snapshots at all.
  if (!loadsItsOwn) {
    const std::optional<LoadedSnapshots> loaded = LoadNamedSnapshots(options.snapshots, err, keepsModel);
    if (!loaded) return kExitBadInput;
    ShowLoadWarnings(options, loaded->warnings, err);
  }
  try {
    return RunWithHost(options, books, out, err);
  } catch (const HostExceptionSeen& seen) {
    // Pushes out what the command had written before the exception, so that it comes ahead of the
    // message. RunDiff catches this exception itself and returns 2, so one raised during a diff
    // does not get here.
    out.flush();
    err << seen.what() << "\n";
    return kExitHostException;
  } catch (const std::exception& failure) {
    err << "kzr-ioreg: " << failure.what() << "\n";
    return kExitNoPlugin;
  }
}

}  // namespace kzr::ioreg
