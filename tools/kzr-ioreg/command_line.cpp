// Reading the browser's command line: options (anywhere on the line) from one table, then the
// command and the operands it takes.
#include "command_line.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace kzr::ioreg {
namespace {

using Arguments = std::vector<std::string>;

// Reads a whole decimal number of type T; false for anything else or a value out of T's range.
template <typename T>
bool ReadWhole(const std::string& text, T& value) {
  // from_chars needs no terminator, takes no leading space or plus sign, and accepts a minus only
  // where T is signed. It stops at the first character it can't use, so "12x" leaves `stop` short
  // of `end` and is refused. A value too large for T comes back as an error, not wrapped.
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  return !text.empty() && error == std::errc() && stop == end;
}

// "none" clears the default of 2019.1, which is how a host that reports no version is asked for.
bool ReadHostVersion(const std::string& text, BrowserOptions& options) {
  if (text == "none") {
    options.hostVersion.reset();
    return true;
  }
  char* end = nullptr;
  const double version = std::strtod(text.c_str(), &end);
  // strtod takes the longest numeric prefix, so "2019.1f1" leaves `end` at the "f" and is refused.
  // Empty text would leave `end` on the terminator and pass that test, hence the separate check.
  // strtod also reads "inf" and "nan", which isfinite keeps out.
  if (text.empty() || *end != '\0' || !std::isfinite(version) || version < 0) return false;
  options.hostVersion = version;
  return true;
}

// Depth 0 is a valid value, distinct from no --depth at all, which leaves the optional empty and
// the tree unlimited. The local variable keeps a failed read from setting the option.
bool ReadDepth(const std::string& text, BrowserOptions& options) {
  uint32_t depth = 0;
  if (!ReadWhole(text, depth)) return false;
  options.depth = depth;
  return true;
}

// Appends, so a repeated --snapshot keeps each file in the order given, where the readers that
// assign keep the last value. The empty text pushed before a refusal does no harm, since a refused
// command line returns no options.
bool ReadSnapshot(const std::string& text, BrowserOptions& options) {
  options.snapshots.push_back(text);
  return !text.empty();
}

bool ReadPlane(const std::string& text, BrowserOptions& options) {
  options.plane = text;
  return !text.empty();
}

// The member to fill is a template argument, so one body serves the four find tests and each
// instantiation still has the plain function type that OptionRule::read needs.
template <std::optional<std::string> BrowserOptions::*test>
bool ReadFindTest(const std::string& text, BrowserOptions& options) {
  options.*test = text;
  return !text.empty();
}

bool ReadOutput(const std::string& text, BrowserOptions& options) {
  options.output = text;
  return !text.empty();
}

// "-x" and "--x" are options; "-1" is a number.
bool LooksLikeOption(const std::string& argument) {
  // A lone "-" is a word too. Letting "-1" through is what allows `child PATH -1` to reach the
  // index reader instead of being refused as an unknown option.
  return argument.size() > 1 && argument[0] == '-' && !(argument[1] >= '0' && argument[1] <= '9');
}

// The commands an option goes with, one bit each.
using CommandSet = uint32_t;
// The enumerator's position is the bit: kTree (0) gives 1, kFind (6) gives 64. The set has 32
// bits, so Command must stay within 32 enumerators.
constexpr CommandSet Only(Command command) { return CommandSet{1} << static_cast<unsigned>(command); }
constexpr CommandSet kEveryCommand = ~CommandSet{0};

// A row has either `read` or `flag`, with the other null. The parser tests `read` first and, when
// it is null, goes through `flag` without checking it.
struct OptionRule {
  const char* name;
  bool (*read)(const std::string& value, BrowserOptions& options);  // null: a flag
  bool BrowserOptions::*flag;                                        // what a flag sets
  CommandSet commands;
};

// Names are compared whole, so "--depth=2" matches no row and is refused as unknown. The last
// column is enforced only after the entire line is read. diff is left out of --snapshot because
// its two snapshots are operands.
const OptionRule kOptionRules[] = {
    {"--host-version", ReadHostVersion, nullptr, kEveryCommand},
    {"--snapshot", ReadSnapshot, nullptr, kEveryCommand & ~Only(Command::kDiff)},
    {"--plane", ReadPlane, nullptr, Only(Command::kTree) | Only(Command::kFind) | Only(Command::kDiff)},
    {"--name", ReadFindTest<&BrowserOptions::findName>, nullptr, Only(Command::kFind)},
    {"--class", ReadFindTest<&BrowserOptions::findClass>, nullptr, Only(Command::kFind)},
    {"--key", ReadFindTest<&BrowserOptions::findKey>, nullptr, Only(Command::kFind)},
    {"--value", ReadFindTest<&BrowserOptions::findValue>, nullptr, Only(Command::kFind)},
    {"--depth", ReadDepth, nullptr, Only(Command::kTree)},
    {"-l", nullptr, &BrowserOptions::properties, Only(Command::kTree)},
    {"-o", ReadOutput, nullptr, Only(Command::kHtml)},
    {"--json", nullptr, &BrowserOptions::json,
     kEveryCommand & ~Only(Command::kRegistered) & ~Only(Command::kHelp) & ~Only(Command::kHtml) & ~Only(Command::kIoreg)},
};

// `operands` is an exact count, not a minimum.
struct CommandRule {
  const char* name;
  Command command;
  size_t operands;
};

// ioreg has no operands here because the parser has already moved the words after it into
// ioregArguments.
const CommandRule kCommandRules[] = {
    {"tree", Command::kTree, 0},   {"show", Command::kShow, 1},
    {"child", Command::kChild, 2}, {"match", Command::kMatch, 1},
    {"drives", Command::kDrives, 0}, {"gpu", Command::kGpu, 0},
    {"find", Command::kFind, 0},     {"diff", Command::kDiff, 2},
    {"html", Command::kHtml, 0},     {"registered", Command::kRegistered, 0},
    {"help", Command::kHelp, 0},     {"ioreg", Command::kIoreg, 0},
};

// A result without options is the sign of failure; RunBrowser then prints the error with the usage
// text and exits with kExitBadInput.
ParsedCommandLine Refused(std::string error) { return {std::nullopt, std::move(error)}; }

// Gives the command and its operands their place in `options`; an error text, empty when none.
std::string ReadCommand(const Arguments& words, BrowserOptions& options) {
  // With no words the command keeps its default, kTree, so options alone such as `--depth 2` print
  // a tree.
  if (words.empty()) return "";
  for (const CommandRule& rule : kCommandRules) {
    if (words[0] != rule.name) continue;
    // words[0] is the command itself, hence the minus one: `child IOService:/` has one operand
    // where two are needed. The reads of words[1] and words[2] below rely on this check having
    // passed.
    if (words.size() - 1 != rule.operands) return "\"" + words[0] + "\" takes " + std::to_string(rule.operands) + " operand(s)";
    options.command = rule.command;
    if (rule.command == Command::kShow || rule.command == Command::kChild) options.path = words[1];
    if (rule.command == Command::kMatch) options.className = words[1];
    if (rule.command == Command::kDiff) options.before = words[1], options.after = words[2];
    // childIndex is signed, so a negative index is accepted here and handed to the command;
    // 2147483648 is refused as out of range.
    if (rule.command == Command::kChild && !ReadWhole(words[2], options.childIndex)) {
      return "the index \"" + words[2] + "\" is not a 32-bit integer";
    }
    return "";
  }
  return "unknown command \"" + words[0] + "\"";
}

// Whether the options given suit the command.
std::string CheckCombination(const BrowserOptions& options, const std::vector<const OptionRule*>& given) {
  // Looks at the options typed, not at the values in `options`, because a --plane that repeats the
  // default would leave no trace there. For `-l show PATH`, -l allows only bit 1 (kTree) while
  // kShow is bit 2, so the result is 0 and the line is refused.
  for (const OptionRule* rule : given) {
    if ((rule->commands & Only(options.command)) == 0) return std::string(rule->name) + " does not go with this command";
  }
  return "";
}

}  // namespace

// One pass sorts the line into options, stored at once, and words, kept for ReadCommand. The
// command may follow its options, so nothing is judged against it until the pass is over.
ParsedCommandLine ParseCommandLine(const Arguments& arguments) {
  BrowserOptions options;
  Arguments words;
  // Points into the static table, in the order typed, so the first option that doesn't suit the
  // command is the one named in the message.
  std::vector<const OptionRule*> given;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // Counts only as the first word, so `show ioreg` still takes it as a path. Browser options
    // must come before it: in `--snapshot a ioreg -l` the -l goes to ioreg, and so would a --help.
    if (argument == "ioreg" && words.empty()) {  // the rest are ioreg's own options, read by the command
      options.ioregArguments.assign(arguments.begin() + static_cast<std::ptrdiff_t>(i) + 1, arguments.end());
      words.push_back(argument);
      break;
    }
    // Drops whatever was read so far, but an error earlier on the line has already returned. An
    // option that takes a value consumes the next word first, so `--name --help` searches for that
    // text.
    if (argument == "--help" || argument == "-h") return {BrowserOptions{.command = Command::kHelp}, ""};
    const OptionRule* rule = nullptr;
    for (const OptionRule& candidate : kOptionRules) rule = argument == candidate.name ? &candidate : rule;
    if (rule == nullptr) {
      // Reached only after the table search, so known short options such as -l never get here.
      if (LooksLikeOption(argument)) return Refused("unknown option \"" + argument + "\"");
      words.push_back(argument);
      continue;
    }
    given.push_back(rule);
    // An option with a value takes the next word whatever it looks like. When it is the last word,
    // the size test stops the condition before `++i`, so nothing past the end is read.
    if (rule->read == nullptr) {
      options.*(rule->flag) = true;
    } else if (i + 1 == arguments.size() || !rule->read(arguments[++i], options)) {
      return Refused(std::string(rule->name) + " needs a valid value");
    }
  }
  // ReadCommand must run first, since it sets the command that CheckCombination compares the
  // options with.
  std::string error = ReadCommand(words, options);
  if (error.empty()) error = CheckCombination(options, given);
  if (!error.empty()) return Refused(error);
  return {options, ""};
}

namespace {

// What --help prints.
constexpr const char kUsageText[] =
    "usage: kzr-ioreg [COMMAND] [OPTIONS]\n"
    "\n"
    "Shows a registry snapshot as host code receives it from the plug-in.\n"
    "\n"
    "Commands:\n"
    "  tree [--plane NAME] [--depth N] [-l]\n"
    "                                   the tree from the plane's root (the default command);\n"
    "                                   -l: with each entry's properties as host code receives\n"
    "                                   them (sorted by key; ioreg's own view is `ioreg -l`)\n"
    "  show PATH                        one entry's members and properties, PATH as\n"
    "                                   \"IOService:/name@location/...\"\n"
    "  child PATH INDEX                 the entry's Child(INDEX), as host code calls it\n"
    "  match CLASS                      MatchingServices(CLASS), one entry a line\n"
    "  drives                           each block-storage driver's statistics (through\n"
    "                                   DarwinDriveStatisticsKZR), BSD name and path\n"
    "  gpu                              the accelerator's PerformanceStatistics\n"
    "  find [--plane NAME] [--name TEXT] [--class NAME] [--key KEY] [--value TEXT]\n"
    "                                   the entries passing every test given: TEXT within the\n"
    "                                   Name; NAME within the IOClass, or a class it derives\n"
    "                                   from; KEY a property key at any depth; TEXT within a\n"
    "                                   value at any depth (within KEY's value, with --key)\n"
    "  diff [--plane NAME] A B          the entries and properties that differ between two\n"
    "                                   snapshots; exit 0 same, 1 different, 2 trouble\n"
    "  html [-o FILE]                   one self-contained HTML page of the registry to browse (every\n"
    "                                   plane), written to FILE or to standard output\n"
    "  registered                       what the plug-in registered with the host\n"
    "  ioreg [-abilrtx] [-c class] [-d depth] [-k key] [-n name] [-p plane] [-w width]\n"
    "                                   what ioreg printed on that Mac, with ioreg's options\n"
    "                                   (`kzr-ioreg ioreg --help`)\n"
    "\n"
    "Options:\n"
    "  --snapshot [PLANE=]FILE  a snapshot to load: an explorer's save, `ioreg -a` output\n"
    "                           or `ioreg -l` text, told apart by content (repeatable; PLANE\n"
    "                           names the plane of `ioreg -a` output or text); FILE \"-\":\n"
    "                           standard input; default: the bundled sample. Warnings (a\n"
    "                           file cut off, lines clipped, values ioreg showed as nothing\n"
    "                           or that cannot be read) go to stderr. diff takes its two\n"
    "                           snapshots as A and B\n"
    "  --host-version V         the version the host reports (default 2019.1; \"none\")\n"
    "  --json                   JSON output\n"
    "  -h, --help               this text\n"
    "\n"
    "Exit codes:\n"
    "  0  success (also where a snapshot loads with a warning)\n"
    "  1  host code saw a host exception (printed as \"Class: message\")\n"
    "  2  bad usage, a snapshot that does not load (the loader's message names the file),\n"
    "     or an output file that cannot be written\n"
    "  3  nothing to show: no entry at the path given, no root for the plane, no result\n"
    "     (no driver for drives, no statistics for gpu)\n"
    "  4  the plug-in could not be loaded, or lacks a member the browser calls\n";

}  // namespace

const char* UsageText() { return kUsageText; }

}  // namespace kzr::ioreg
