// Reading the browser's command line: options (anywhere on the line) from one table, then the
// command and the operands it takes.
#include "command_line/command_line.h"

#include <bitset>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "ioreg/options.h"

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
  const char* alias;                                                 // another name, or null
  bool (*read)(const std::string& value, BrowserOptions& options);  // null: a flag
  bool BrowserOptions::*flag;                                        // what a flag sets
  CommandSet commands;
  const char* value;  // what the option needs, as a usage error says it ("a number of levels")
  const char* help;   // "VALUE  what it does", as --help lists it
};

constexpr CommandSet kFind = Only(Command::kFind);
constexpr CommandSet kPlaneCommands = Only(Command::kTree) | kFind | Only(Command::kDiff);
// The commands that load snapshots, and so may warn of them.
constexpr CommandSet kLoading = kEveryCommand & ~Only(Command::kRegistered);

// A command's own options first, then those most commands take (--help lists them in this order).
const OptionRule kOptionRules[] = {
    {"--plane", nullptr, ReadPlane, nullptr, kPlaneCommands, "a plane's name", "NAME  the plane (default IOService; `planes` lists them)"},
    {"--name", nullptr, ReadFindTest<&BrowserOptions::findName>, nullptr, kFind, "a text", "TEXT  the Name holds TEXT"},
    {"--class", nullptr, ReadFindTest<&BrowserOptions::findClass>, nullptr, kFind, "a class name",
     "NAME  the IOClass is NAME or a class derived from it (as match takes it)"},
    {"--class-contains", nullptr, ReadFindTest<&BrowserOptions::findClassContaining>, nullptr, kFind, "a text",
     "TEXT  the IOClass holds TEXT"},
    {"--key", nullptr, ReadFindTest<&BrowserOptions::findKey>, nullptr, kFind, "a key", "KEY  a property key at any depth is KEY"},
    {"--value", nullptr, ReadFindTest<&BrowserOptions::findValue>, nullptr, kFind, "a text",
     "TEXT  a value at any depth holds TEXT (within KEY's value, with --key)"},
    {"-i", nullptr, nullptr, &BrowserOptions::ignoreCase, kFind, "", "      --name, --key and --value ignore case"},
    {"--depth", nullptr, ReadDepth, nullptr, Only(Command::kTree), "a number of levels", "N  levels below the root (default: all)"},
    {"-l", nullptr, nullptr, &BrowserOptions::properties, Only(Command::kTree) | kFind, "", "      with each entry's properties"},
    {"-o", nullptr, ReadOutput, nullptr, Only(Command::kHtml), "a file", "FILE  the file to write (default: standard output)"},
    {"--snapshot", nullptr, ReadSnapshot, nullptr, kLoading & ~Only(Command::kDiff), "a file, [PLANE=]FILE",
     "[PLANE=]FILE  a snapshot to load (repeatable; default: the bundled sample)"},
    {"--host-version", nullptr, ReadHostVersion, nullptr, kEveryCommand, "a version number or \"none\"",
     "V  the version the host reports (default 2019.1; \"none\")"},
    {"--plugin", nullptr, ReadPlugin, nullptr, kEveryCommand, "a plug-in's file",
     "PATH  the plug-in to load, ELF or Mach-O (default: $KZR_PLUGIN_PATH, else the one built here)"},
    {"--json", nullptr, nullptr, &BrowserOptions::json, kLoading & ~Only(Command::kHtml) & ~Only(Command::kIoreg), "",
     "      JSON output"},
    {"-q", "--quiet", nullptr, &BrowserOptions::quiet, kLoading, "", "      no warnings of the snapshots loaded"},
    {"--verbose", nullptr, nullptr, &BrowserOptions::verbose, kLoading, "", "      the snapshots' warnings whole"},
};

struct CommandRule {
  const char* name;
  Command command;
  size_t operands;
  const char* needs;  // what a usage error says the command needs ("one path"), "" for no operand
};

const CommandRule kCommandRules[] = {
    {"tree", Command::kTree, 0, ""},
    {"show", Command::kShow, 1, "one path"},
    {"child", Command::kChild, 2, "a path and an index"},
    {"match", Command::kMatch, 1, "one class name"},
    {"drives", Command::kDrives, 0, ""},
    {"gpu", Command::kGpu, 0, ""},
    {"find", Command::kFind, 0, ""},
    {"diff", Command::kDiff, 2, "two snapshots, A and B"},
    {"html", Command::kHtml, 0, ""},
    {"registered", Command::kRegistered, 0, ""},
    {"planes", Command::kPlanes, 0, ""},
    {"help", Command::kHelp, 0, ""},
    {"ioreg", Command::kIoreg, 0, ""},
};

const CommandRule* CommandNamed(const std::string& word) {
  for (const CommandRule& rule : kCommandRules) {
    if (word == rule.name) return &rule;
  }
  return nullptr;
}

const char* NameOf(Command command) {
  for (const CommandRule& rule : kCommandRules) {
    if (rule.command == command) return rule.name;
  }
  return "";
}

ParsedCommandLine Refused(std::string error, const std::string& commandName) {
  return {std::nullopt, std::move(error), commandName};
}

std::string Quoted(const std::string& word) { return "\"" + word + "\""; }

// What a command given the wrong operands is told: what it needs, or that it takes none.
std::string OperandError(const CommandRule& rule, const Arguments& operands) {
  std::string error = std::string(rule.name) + (rule.operands == 0 ? " takes no operand" : std::string(" needs ") + rule.needs);
  if (operands.size() > rule.operands) error += "; " + Quoted(operands[rule.operands]) + " is one word too many";
  return error;
}

// Gives the command and its operands their place in `options`; an error text, empty when none.
std::string ReadCommand(const Arguments& words, BrowserOptions& options) {
  if (words.empty()) return "";
  const CommandRule* rule = CommandNamed(words[0]);
  if (rule == nullptr) return "unknown command " + Quoted(words[0]) + " (`kzr-ioreg --help` lists them)";
  const Arguments operands(words.begin() + 1, words.end());
  if (operands.size() != rule->operands) return OperandError(*rule, operands);
  options.command = rule->command;
  if (rule->command == Command::kShow || rule->command == Command::kChild) options.path = words[1];
  if (rule->command == Command::kMatch) options.className = words[1];
  if (rule->command == Command::kDiff) options.before = words[1], options.after = words[2];
  if (rule->command == Command::kChild && !ReadWhole(words[2], options.childIndex)) {
    return "child needs an index from -2147483648 to 2147483647, not " + Quoted(words[2]);
  }
  return "";
}

// The commands of the set, as a usage error lists them ("tree, find and diff").
std::string CommandList(CommandSet commands) {
  std::vector<std::string> names;
  for (const CommandRule& rule : kCommandRules) {
    if ((commands & Only(rule.command)) != 0) names.push_back(rule.name);
  }
  std::string list;
  for (size_t i = 0; i < names.size(); ++i) list += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
  return list;
}

// Whether the options given suit the command and each other.
std::string CheckCombination(const BrowserOptions& options, const std::vector<const OptionRule*>& given) {
  for (const OptionRule* rule : given) {
    if ((rule->commands & Only(options.command)) != 0) continue;
    if (rule->flag == &BrowserOptions::json && options.command == Command::kIoreg) {
      return kIoregHasNoJson;
    }
    std::string error = std::string(rule->name) + " does not go with " + NameOf(options.command);
    // A short list of the commands it goes with helps; a long one says little.
    if (std::bitset<32>(rule->commands).count() <= 3) error += " (only with " + CommandList(rule->commands) + ")";
    return error;
  }
  if (options.quiet && options.verbose) return "-q and --verbose do not go together";
  return "";
}

// The first word that names a command, or "".
std::string CommandWord(const Arguments& arguments) {
  for (const std::string& argument : arguments) {
    if (CommandNamed(argument) != nullptr) return argument;
  }
  return "";
}

const OptionRule* OptionNamed(const std::string& argument) {
  for (const OptionRule& rule : kOptionRules) {
    if (argument == rule.name || (rule.alias != nullptr && argument == rule.alias)) return &rule;
  }
  return nullptr;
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
    if (argument == "--version") return {BrowserOptions{.command = Command::kVersion}, "", commandWord};
    const OptionRule* rule = OptionNamed(argument);
    if (rule == nullptr) {
      if (LooksLikeOption(argument)) return Refused("unknown option " + Quoted(argument), commandWord);
      words.push_back(argument);
      continue;
    }
    given.push_back(rule);
    if (rule->read == nullptr) {
      options.*(rule->flag) = true;
    } else if (i + 1 == arguments.size()) {
      return Refused(argument + " needs " + rule->value, commandWord);
    } else if (!rule->read(arguments[++i], options)) {
      return Refused(argument + " needs " + rule->value + ", not " + Quoted(arguments[i]), commandWord);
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
    if ((rule.commands & Only(command)) == 0) continue;
    options.push_back({rule.alias != nullptr ? std::string(rule.name) + ", " + rule.alias : rule.name, rule.help});
  }
  return options;
}

}  // namespace kzr::ioreg
