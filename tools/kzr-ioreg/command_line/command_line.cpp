// Reading the browser's command line: options (anywhere on the line) from one table, then the
// command and the operands it takes.
#include "command_line/command_line.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace kzr::ioreg {
namespace {

using Arguments = std::vector<std::string>;

// Reads a whole decimal number of type T; false for anything else or a value out of T's range.
template <typename T>
bool ReadWhole(const std::string& text, T& value) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  return !text.empty() && error == std::errc() && stop == end;
}

bool ReadHostVersion(const std::string& text, BrowserOptions& options) {
  if (text == "none") {
    options.hostVersion.reset();
    return true;
  }
  char* end = nullptr;
  const double version = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0' || !std::isfinite(version) || version < 0) return false;
  options.hostVersion = version;
  return true;
}

bool ReadPlugin(const std::string& text, BrowserOptions& options) {
  options.plugin = text;
  return !text.empty();
}

bool ReadDepth(const std::string& text, BrowserOptions& options) {
  uint32_t depth = 0;
  if (!ReadWhole(text, depth)) return false;
  options.depth = depth;
  return true;
}

bool ReadSnapshot(const std::string& text, BrowserOptions& options) {
  options.snapshots.push_back(text);
  return !text.empty();
}

bool ReadPlane(const std::string& text, BrowserOptions& options) {
  options.plane = text;
  options.planeGiven = true;
  return !text.empty();
}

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
  return argument.size() > 1 && argument[0] == '-' && !(argument[1] >= '0' && argument[1] <= '9');
}

// The commands an option goes with, one bit each.
using CommandSet = uint32_t;
constexpr CommandSet Only(Command command) { return CommandSet{1} << static_cast<unsigned>(command); }
constexpr CommandSet kEveryCommand = ~CommandSet{0};

struct OptionRule {
  const char* name;
  bool (*read)(const std::string& value, BrowserOptions& options);  // null: a flag
  bool BrowserOptions::*flag;                                        // what a flag sets
  CommandSet commands;
  const char* help;  // "VALUE  what it does", as --help lists it
};

constexpr CommandSet kFind = Only(Command::kFind);
constexpr CommandSet kPlaneCommands = Only(Command::kTree) | kFind | Only(Command::kDiff);

// A command's own options first, then those most commands take (--help lists them in this order).
const OptionRule kOptionRules[] = {
    {"--plane", ReadPlane, nullptr, kPlaneCommands, "NAME  the plane (default IOService; `planes` lists them)"},
    {"--name", ReadFindTest<&BrowserOptions::findName>, nullptr, kFind, "TEXT  the Name holds TEXT"},
    {"--class", ReadFindTest<&BrowserOptions::findClass>, nullptr, kFind,
     "NAME  the IOClass is NAME or a class derived from it (as match takes it)"},
    {"--class-contains", ReadFindTest<&BrowserOptions::findClassContaining>, nullptr, kFind, "TEXT  the IOClass holds TEXT"},
    {"--key", ReadFindTest<&BrowserOptions::findKey>, nullptr, kFind, "KEY  a property key at any depth is KEY"},
    {"--value", ReadFindTest<&BrowserOptions::findValue>, nullptr, kFind,
     "TEXT  a value at any depth holds TEXT (within KEY's value, with --key)"},
    {"-i", nullptr, &BrowserOptions::ignoreCase, kFind, "      --name, --key and --value ignore case"},
    {"--depth", ReadDepth, nullptr, Only(Command::kTree), "N  levels below the root (default: all)"},
    {"-l", nullptr, &BrowserOptions::properties, Only(Command::kTree), "      with each entry's properties"},
    {"-o", ReadOutput, nullptr, Only(Command::kHtml), "FILE  the file to write (default: standard output)"},
    {"--snapshot", ReadSnapshot, nullptr, kEveryCommand & ~Only(Command::kDiff),
     "[PLANE=]FILE  a snapshot to load (repeatable; default: the bundled sample)"},
    {"--host-version", ReadHostVersion, nullptr, kEveryCommand, "V  the version the host reports (default 2019.1; \"none\")"},
    {"--plugin", ReadPlugin, nullptr, kEveryCommand, "PATH  the plug-in to load, ELF or Mach-O (default: $KZR_PLUGIN_PATH, else the one built here)"},
    {"--json", nullptr, &BrowserOptions::json,
     kEveryCommand & ~Only(Command::kRegistered) & ~Only(Command::kHelp) & ~Only(Command::kHtml) & ~Only(Command::kIoreg),
     "      JSON output"},
};

struct CommandRule {
  const char* name;
  Command command;
  size_t operands;
};

const CommandRule kCommandRules[] = {
    {"tree", Command::kTree, 0},   {"show", Command::kShow, 1},
    {"child", Command::kChild, 2}, {"match", Command::kMatch, 1},
    {"drives", Command::kDrives, 0}, {"gpu", Command::kGpu, 0},
    {"find", Command::kFind, 0},     {"diff", Command::kDiff, 2},
    {"html", Command::kHtml, 0},     {"registered", Command::kRegistered, 0},
    {"planes", Command::kPlanes, 0}, {"help", Command::kHelp, 0},
    {"ioreg", Command::kIoreg, 0},
};

const CommandRule* CommandNamed(const std::string& word) {
  for (const CommandRule& rule : kCommandRules) {
    if (word == rule.name) return &rule;
  }
  return nullptr;
}

ParsedCommandLine Refused(std::string error, const std::string& commandName) {
  return {std::nullopt, std::move(error), commandName};
}

// Gives the command and its operands their place in `options`; an error text, empty when none.
std::string ReadCommand(const Arguments& words, BrowserOptions& options) {
  if (words.empty()) return "";
  const CommandRule* rule = CommandNamed(words[0]);
  if (rule == nullptr) return "unknown command \"" + words[0] + "\"";
  if (words.size() - 1 != rule->operands) return "\"" + words[0] + "\" takes " + std::to_string(rule->operands) + " operand(s)";
  options.command = rule->command;
  if (rule->command == Command::kShow || rule->command == Command::kChild) options.path = words[1];
  if (rule->command == Command::kMatch) options.className = words[1];
  if (rule->command == Command::kDiff) options.before = words[1], options.after = words[2];
  if (rule->command == Command::kChild && !ReadWhole(words[2], options.childIndex)) {
    return "the index \"" + words[2] + "\" is not a 32-bit integer";
  }
  return "";
}

// Whether the options given suit the command.
std::string CheckCombination(const BrowserOptions& options, const std::vector<const OptionRule*>& given) {
  for (const OptionRule* rule : given) {
    if ((rule->commands & Only(options.command)) == 0) return std::string(rule->name) + " does not go with this command";
  }
  return "";
}

// The first word that names a command, or "".
std::string CommandWord(const Arguments& arguments) {
  for (const std::string& argument : arguments) {
    if (CommandNamed(argument) != nullptr) return argument;
  }
  return "";
}

}  // namespace

ParsedCommandLine ParseCommandLine(const Arguments& arguments) {
  BrowserOptions options;
  Arguments words;
  std::vector<const OptionRule*> given;
  const std::string commandWord = CommandWord(arguments);
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "ioreg" && words.empty()) {  // the rest are ioreg's own options, read by the command
      options.ioregArguments.assign(arguments.begin() + static_cast<std::ptrdiff_t>(i) + 1, arguments.end());
      words.push_back(argument);
      break;
    }
    if (argument == "--help" || argument == "-h") {
      BrowserOptions help{.command = Command::kHelp};
      if (const CommandRule* rule = CommandNamed(commandWord); rule != nullptr && rule->command != Command::kHelp) {
        help.helpOf = rule->command;
      }
      return {help, "", commandWord};
    }
    const OptionRule* rule = nullptr;
    for (const OptionRule& candidate : kOptionRules) rule = argument == candidate.name ? &candidate : rule;
    if (rule == nullptr) {
      if (LooksLikeOption(argument)) return Refused("unknown option \"" + argument + "\"", commandWord);
      words.push_back(argument);
      continue;
    }
    given.push_back(rule);
    if (rule->read == nullptr) {
      options.*(rule->flag) = true;
    } else if (i + 1 == arguments.size() || !rule->read(arguments[++i], options)) {
      return Refused(std::string(rule->name) + " needs a valid value", commandWord);
    }
  }
  std::string error = ReadCommand(words, options);
  if (error.empty()) error = CheckCombination(options, given);
  if (!error.empty()) return Refused(error, commandWord);
  return {options, "", commandWord};
}

std::string UsageError(const ParsedCommandLine& refused) {
  const std::string help = refused.commandName.empty() || refused.commandName == "help" ? "" : refused.commandName + " ";
  return "kzr-ioreg: " + refused.error + "\nkzr-ioreg " + help + "--help\n";
}

std::vector<OptionHelp> OptionsOf(Command command) {
  std::vector<OptionHelp> options;
  for (const OptionRule& rule : kOptionRules) {
    if ((rule.commands & Only(command)) != 0) options.push_back({rule.name, rule.help});
  }
  return options;
}

}  // namespace kzr::ioreg
