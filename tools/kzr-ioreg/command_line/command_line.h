// The browser's command line: the command with its operands and the options, read into one
// record, and the usage text that --help prints (with the exit codes).
#ifndef KZR_TOOLS_KZR_IOREG_COMMAND_LINE_COMMAND_LINE_H
#define KZR_TOOLS_KZR_IOREG_COMMAND_LINE_COMMAND_LINE_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kzr::ioreg {

// What a run of the browser ends with.
enum ExitCode : int {
  kExitSuccess = 0,
  kExitHostException = 1,  // host code saw a raised host exception
  kExitBadInput = 2,       // bad usage, or a snapshot that does not load
  kExitNotFound = 3,       // no entry at the path, no root for the plane, no result
  kExitNoPlugin = 4,       // the plug-in could not be loaded or lacks a member
};

enum class Command { kTree, kShow, kChild, kMatch, kDrives, kGpu, kFind, kDiff, kHtml, kRegistered, kPlanes, kHelp, kIoreg, kVersion };

struct BrowserOptions {
  Command command = Command::kTree;
  std::optional<double> hostVersion = 2019.1;  // none: the host reports no version
  std::string plugin;                          // --plugin; empty: $KZR_PLUGIN_PATH, else the one built here
  std::vector<std::string> snapshots;          // "[PLANE=]FILE"; none: the bundled sample
  std::string plane = "IOService";             // tree, find, diff (given: planeGiven)
  bool planeGiven = false;
  std::optional<uint32_t> depth;               // tree: levels below the root; none: all
  bool properties = false;                     // tree, find: each entry's properties too
  bool json = false;
  // The snapshots' load warnings: none (-q), whole (--verbose), else each on one line of at most
  // 120 columns; with --json, whole as one JSON list.
  bool quiet = false, verbose = false;
  std::string path;       // show, child
  int32_t childIndex = 0;  // child
  std::string className;  // match
  // find: the tests an entry must pass, none for a test not asked for; ignoreCase (-i) for the
  // name, key and value tests.
  std::optional<std::string> findName, findClass, findClassContaining, findKey, findValue;
  bool ignoreCase = false;
  std::string before, after;  // diff: the two snapshots, "[PLANE=]FILE" each
  std::string output;     // html: the file to write; empty: standard output
  std::optional<Command> helpOf;  // help: the command whose help to show; none: the whole usage
  std::vector<std::string> ioregArguments;  // ioreg: every word after the command, ioreg's options

  bool operator==(const BrowserOptions&) const = default;
};

// The options of `arguments` (argv without the program name), or the reason they do not parse
// and the command named, where one is ("" otherwise).
struct ParsedCommandLine {
  std::optional<BrowserOptions> options;
  std::string error;
  std::string commandName;
};
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// What a refused command line prints: the reason, then where the help is.
std::string UsageError(const ParsedCommandLine& refused);

// An option as --help lists it: its name, then "VALUE  what it does".
struct OptionHelp {
  std::string name;  // with its other name, where it has one ("-q, --quiet")
  const char* help;
};
// The options that go with the command, its own first, as the parser reads them.
std::vector<OptionHelp> OptionsOf(Command command);

// What --help prints (command_help.cpp): the commands and the options every command takes, or (for `COMMAND --help`)
// that command's synopsis, options and an example.
std::string UsageText(std::optional<Command> command = std::nullopt);

// What --version prints: the browser's version and the plug-in it loads, at `pluginPath`.
std::string VersionText(const std::string& pluginPath);

}  // namespace kzr::ioreg

#endif
