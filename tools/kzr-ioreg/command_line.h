// The browser's command line: the command with its operands and the options, read into one
// record, and the usage text that --help prints (with the exit codes).
#ifndef KZR_TOOLS_KZR_IOREG_COMMAND_LINE_H
#define KZR_TOOLS_KZR_IOREG_COMMAND_LINE_H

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

enum class Command { kTree, kShow, kChild, kMatch, kDrives, kGpu, kFind, kDiff, kHtml, kRegistered, kHelp, kIoreg };

struct BrowserOptions {
  Command command = Command::kTree;
  std::optional<double> hostVersion = 2019.1;  // none: the host reports no version
  std::vector<std::string> snapshots;          // "[PLANE=]FILE"; none: the bundled sample
  std::string plane = "IOService";             // tree, find, diff
  std::optional<uint32_t> depth;               // tree: levels below the root; none: all
  bool properties = false;                     // tree: each entry's properties too
  bool json = false;
  std::string path;       // show, child
  int32_t childIndex = 0;  // child
  std::string className;  // match
  // find: the tests an entry must pass, none for a test not asked for.
  std::optional<std::string> findName, findClass, findKey, findValue;
  std::string before, after;  // diff: the two snapshots, "[PLANE=]FILE" each
  std::string output;     // html: the file to write; empty: standard output
  std::vector<std::string> ioregArguments;  // ioreg: every word after the command, ioreg's options

  bool operator==(const BrowserOptions&) const = default;
};

// The options of `arguments` (argv without the program name), or the reason they do not parse.
struct ParsedCommandLine {
  std::optional<BrowserOptions> options;
  std::string error;
};
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments);

const char* UsageText();

}  // namespace kzr::ioreg

#endif
