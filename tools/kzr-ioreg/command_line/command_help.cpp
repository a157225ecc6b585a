// What --help prints: for each command its synopsis, what it does and an example, with the
// options the parser takes for it (command_line.cpp); the whole usage lists every command.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sstream>

#include "command_line/command_line.h"

namespace kzr::ioreg {
namespace {

// One row feeds both outputs: the whole usage takes the synopsis and summary, and a command's own
// help takes all the texts.
struct CommandHelp {
  Command command;
  const char* synopsis;
  // Written without a closing full stop and mostly in lower case, since UsageText adds the stop
  // and raises the first letter.
  const char* summary;  // what the whole usage says of it
  // Must end in a newline when not empty, because UsageText writes the blank line and "Options:"
  // directly after it.
  const char* details;  // what COMMAND --help adds, "" for nothing
  const char* example;
};

// The rows' order is the order of the command list in the whole usage. A command without a row
// still parses as a request for help but gets the whole usage.
const CommandHelp kCommandHelp[] = {
    {Command::kTree, "tree [--plane NAME] [--depth N] [-l]", "the plane's tree from its root (the default command)",
     "Entry lines as ioreg draws them: \"+-o Name@location  <class IOClass>\".\n",
     "kzr-ioreg tree --plane IODeviceTree --depth 2"},
    {Command::kShow, "show PATH", "one entry's members and properties",
     "PATH as the browser prints it (\"IOService:/name@location/...\"; a component may leave out its\n"
     "@location); \"IOService:/\" is the platform entry. Exit 3 when no entry has the path.\n",
     "kzr-ioreg show IOService:/IOResources/IOKitDiagnostics"},
    {Command::kChild, "child PATH INDEX", "the entry's Child(INDEX), as host code calls it", "",
     "kzr-ioreg child IOService:/ 0"},
    {Command::kMatch, "match CLASS", "MatchingServices(CLASS): the class or one derived from it",
     "Exit 3 when no service matches.\n", "kzr-ioreg match IOMedia"},
    {Command::kDrives, "drives", "every block-storage driver's statistics", "",
     "kzr-ioreg drives --json"},
    {Command::kGpu, "gpu", "every accelerator's statistics, the one given to host code marked",
     "Exit 3 when no accelerator publishes statistics.\n", "kzr-ioreg gpu"},
    {Command::kFind, "find [--plane NAME] [TESTS] [-i] [-l]", "the entries that pass every test given, one path a line",
     "Exit 3 when no entry passes.\n", "kzr-ioreg find --class IOMedia --key \"BSD Name\" --value disk1"},
    {Command::kDiff, "diff [--plane NAME] A B", "what differs between two snapshots",
     "Exit 0 the same, 1 different, 2 trouble. A and B are \"[PLANE=]FILE\", read as --snapshot\n"
     "reads them (pipes too: diff <(ssh a ioreg -l) <(ssh b ioreg -l)); with --plane, text or\n"
     "`ioreg -a` output without PLANE= is read in that plane. Compared: the plane of --plane,\n"
     "else IOService, or A's one plane where it has no IOService tree (a text dump of a device\n"
     "tree reads as IODeviceTree). Values are compared member by member, each change at its key\n"
     "path: '   \"Classes\".\"IOUSBPipe\": 27 \u2192 29'.\n",
     "kzr-ioreg diff --plane IODeviceTree before.txt after.txt"},
    {Command::kHtml, "html [-o FILE]", "one self-contained HTML page of the registry to browse", "",
     "kzr-ioreg html --snapshot MacBookPro6,2.ioreg -o registry.html"},
    {Command::kPlanes, "planes", "the snapshot's planes, each with its number of entries", "", "kzr-ioreg planes --snapshot a.ioreg"},
    {Command::kRegistered, "registered", "what the plug-in registered with the host", "", "kzr-ioreg registered"},
    {Command::kIoreg, "ioreg [-abilrtx] [-c class] [-d depth] [-k key] [-n name] [-p plane] [-w width]",
     "what ioreg printed on that Mac (`kzr-ioreg ioreg --help`)", "", "kzr-ioreg ioreg -l -w0"},
};

// Null means the command has no row, which UsageText treats like no command at all. The pointer is
// into the static table, so it stays valid.
const CommandHelp* HelpOf(Command command) {
  for (const CommandHelp& help : kCommandHelp) {
    if (help.command == command) return &help;
  }
  return nullptr;
}

// Splits each option's help at its first double space: the part before is the name of the value,
// the part after is the description. A help that starts with the two spaces has no value name.
void WriteOptions(Command command, std::ostream& out) {
  for (const OptionHelp& option : OptionsOf(command)) {
    const std::string help = option.help;
    // Each help must have a double space with text after it. Without one, both searches give npos
    // and substr throws std::out_of_range.
    const size_t gap = help.find("  ");
    std::string head = "  " + option.name + " " + help.substr(0, gap);
    // Descriptions start at column 30. A head of "  --depth N" has 11 characters and gets 19
    // spaces; one of 30 or more gets a single space, so it overruns the column but never touches
    // its description.
    head.resize(std::max<size_t>(head.size() + 1, 30), ' ');
    out << head << help.substr(help.find_first_not_of(' ', gap)) << "\n";
  }
}

// Printed in the whole usage only. The numbers repeat the ExitCode values by hand, so the two must
// change together; diff's own meaning of 1 stands in its row's details.
constexpr const char kExitCodes[] =
    "Exit codes:\n"
    "  0  success (also where a snapshot loads with a warning)\n"
    "  1  host code saw a host exception (printed as \"Class: message\")\n"
    "  2  bad usage, an unknown plane, a snapshot that does not load (the loader's message names\n"
    "     the file), or an output file that cannot be written\n"
    "  3  nothing found: no entry at the path, no service, entry or driver that matches, no\n"
    "     statistics\n"
    "  4  the plug-in could not be loaded, or lacks a member the browser calls\n";

// The command list comes from the table, but the options below it are fixed text, so a change to a
// common option has to be made here as well.
std::string WholeUsage() {
  std::ostringstream out;
  out << "usage: kzr-ioreg [COMMAND] [OPTIONS]\n\n"
         "Shows a registry snapshot as host code receives it from the plug-in.\n\nCommands:\n";
  for (const CommandHelp& help : kCommandHelp) {
    // The two spaces of indent count towards the width. "child PATH INDEX" makes 18 characters and
    // gets 22 spaces, which puts the summary at column 40. The tree synopsis makes 38, the longest
    // that still fits, and keeps two spaces; from 39 on the summary moves to the next line,
    // indented by 40.
    std::string synopsis = std::string("  ") + help.synopsis;
    // A synopsis too long for its column goes on a line of its own.
    synopsis = synopsis.size() < 39 ? synopsis + std::string(40 - synopsis.size(), ' ') : synopsis + "\n" + std::string(40, ' ');
    out << synopsis << help.summary << "\n";
  }
  // Aligned by hand to column 30, the same column that WriteOptions pads to.
  out << "\nOptions of every command:\n"
         "  --snapshot [PLANE=]FILE     a snapshot to load: an explorer's save, `ioreg -a` output or\n"
         "                              `ioreg -l` text, told apart by content (repeatable; PLANE names\n"
         "                              the plane of `ioreg -a` output or text); FILE \"-\": standard\n"
         "                              input; a pipe is read to its end as standard input is: a FIFO,\n"
         "                              process substitution (<(ssh mac ioreg -l)), /dev/stdin;\n"
         "                              default: the bundled sample. Warnings (a file cut off, lines\n"
         "                              clipped, values ioreg showed as nothing or that cannot be read)\n"
         "                              go to stderr\n"
         "  --host-version V            the version the host reports (default 2019.1; \"none\")\n"
         "  --plugin PATH               the plug-in to load: the library built here or the Mac's Mach-O\n"
         "                              archive (default: $KZR_PLUGIN_PATH, else the library built here)\n"
         "  --json                      JSON output (not of html, registered and ioreg, whose -a\n"
         "                              gives a property list)\n"
         "  -q, --quiet                 no warnings of the snapshots loaded (by default each is one\n"
         "                              line of at most 120 columns; with --json, one JSON list)\n"
         "  --verbose                   the warnings whole\n"
         "  -h, --help                  this text; `kzr-ioreg COMMAND --help`: the command's options\n"
         "  --version                   the browser's version and the plug-in it loads\n\n"
      << kExitCodes;
  return out.str();
}

}  // namespace

// Looks only at whether something exists at the path and loads nothing, so the version can be
// printed before the plug-in is built.
std::string VersionText(const std::string& pluginPath) {
  const char* missing = std::filesystem::exists(pluginPath) ? "" : " (not built yet: `make run` builds it)";
  return std::string("kzr-ioreg ") + KZR_VERSION + "\nplug-in: KZRIORegistry.dylib " + KZR_VERSION + " from " + pluginPath + missing + "\n";
}

// Falls back to the whole usage both for no command and for one without a row. Past that return
// `command` is known to hold a value, which the later `*command` relies on.
std::string UsageText(std::optional<Command> command) {
  const CommandHelp* help = command ? HelpOf(*command) : nullptr;
  if (help == nullptr) return WholeUsage();
  std::ostringstream out;
  // A copy, because the table's text is constant and its first letter is changed next.
  std::string summary = help->summary;
  // toupper is undefined for negative values other than EOF, and char may be signed, hence the
  // cast. "one entry's members and properties" becomes "One entry's members and properties".
  summary[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(summary[0])));
  out << "usage: kzr-ioreg " << help->synopsis << " [OPTIONS]\n\n" << summary << ".\n" << help->details;
  out << "\nOptions:\n";
  WriteOptions(*command, out);
  out << "\nExample:\n  " << help->example << "\n";
  return out.str();
}

}  // namespace kzr::ioreg
