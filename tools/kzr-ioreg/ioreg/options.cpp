// Reading the ioreg command's options.
#include "ioreg/options.h"

#include <charconv>

namespace kzr::ioreg {
namespace {

// Turns the command's words into options or an error text, stopping at the first fault.
// ParseIoregOptions reads each word letter by letter, passing flags to SetFlag and the letters in
// kValueLetters to SetValue together with their value. ReadCount takes a number only when it fills
// the whole text, so "12x", "-1" and a number too large for 32 bits are refused.
bool ReadCount(const std::string& text, uint32_t& value) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  return !text.empty() && error == std::errc() && stop == end;
}

// Gives the value of option `letter` its place; false for a value it cannot take.
bool SetValue(char letter, const std::string& value, IoregOptions& options) {
  uint32_t count = 0;
  switch (letter) {
    case 'p': options.plane = value; return !value.empty();
    // Unlike a plane or a class, a name or key may be empty.
    case 'n': options.name = value; return true;
    case 'c': options.className = value; return !value.empty();
    case 'k': options.key = value; return true;
    // The comma expression stores the count only after ReadCount has succeeded, then yields true;
    // a refused value leaves the option as it was.
    case 'w': return ReadCount(value, count) && (options.width = count, true);
    case 'd': return ReadCount(value, count) && (options.depth = count, true);
  }
  return false;
}

// Sets flag `letter`; false for a letter that is no flag.
bool SetFlag(char letter, IoregOptions& options) {
  // The switch picks the field through a member pointer. An unknown letter returns before the
  // pointer is used, so it is never null at the assignment.
  bool IoregOptions::*flag = nullptr;
  switch (letter) {
    case 'l': flag = &IoregOptions::allProperties; break;
    case 'r': flag = &IoregOptions::subtrees; break;
    case 't': flag = &IoregOptions::treeLocation; break;
    case 'i': flag = &IoregOptions::inheritance; break;
    case 'x': flag = &IoregOptions::hex; break;
    case 'a': flag = &IoregOptions::archive; break;
    case 'b': flag = &IoregOptions::bold; break;
    case 'h': flag = &IoregOptions::help; break;
    default: return false;
  }
  options.*flag = true;
  return true;
}

// Must list the same letters as SetValue: one missing here would go to SetFlag and be refused as
// unknown, and one SetValue lacks would be refused whatever its value.
constexpr std::string_view kValueLetters = "pncwdk";

ParsedIoregOptions Refused(std::string error) { return {std::nullopt, std::move(error)}; }

}  // namespace

ParsedIoregOptions ParseIoregOptions(const std::vector<std::string>& arguments) {
  IoregOptions options;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& word = arguments[i];
    // Answers at once, whatever follows, but an error in an earlier word has already been
    // returned.
    if (word == "--help") return {IoregOptions{.help = true}, ""};
    if (word == "--json") return Refused(kIoregHasNoJson);
    if (word.size() < 2 || word[0] != '-' || word == "--") return Refused("ioreg takes no operand \"" + word + "\"");
    for (size_t at = 1; at < word.size(); ++at) {
      const char letter = word[at];
      if (letter == 'f') return Refused("-f (ioreg's smart formatting of device-tree values) is not reproduced from a snapshot");
      if (kValueLetters.find(letter) == std::string_view::npos) {
        if (!SetFlag(letter, options)) return Refused(std::string("unknown option -") + letter);
        continue;
      }
      const bool inWord = at + 1 < word.size();
      if (!inWord && i + 1 == arguments.size()) return Refused(std::string("-") + letter + " needs a value");
      // The value is the rest of the word or else the whole next word, even one that starts with a
      // dash: "-n -l" asks for the name "-l". The increment keeps the outer loop from reading that
      // word again.
      const std::string value = inWord ? word.substr(at + 1) : arguments[++i];
      if (!SetValue(letter, value, options)) return Refused(std::string("-") + letter + " cannot take \"" + value + "\"");
      // The value used up the word, so its characters are not read as letters: "-rw0" sets the
      // flag r and a width of 0, and "-nfoo" gives the name "foo".
      break;
    }
  }
  // Unlike --help, -h counts only after every word has been read, so "-h -z" still reports the
  // unknown option. Whatever else was set is dropped.
  if (options.help) return {IoregOptions{.help = true}, ""};
  return {options, ""};
}

// The text is fixed, so a letter added to SetFlag or SetValue has to be added here by hand.
const char* IoregUsageText() {
  return "usage: kzr-ioreg [--snapshot [PLANE=]FILE]... ioreg [-abilrtx] [-c class] [-d depth] [-k key]\n"
         "                 [-n name] [-p plane] [-w width]\n"
         "\n"
         "Prints the snapshot as ioreg printed it on that Mac: its entry lines, and the properties in\n"
         "the order the snapshot holds them, values as ioreg shows them (through the plug-in's\n"
         "CFProperties). `tree` shows instead what host code receives.\n"
         "\n"
         "  -a        the archive form: an XML property list, as ioreg -a writes it\n"
         "  -b        each entry's name in bold\n"
         "  -c class  the properties of entries of the class or one derived from it\n"
         "  -d depth  the tree down to the depth (1: the root alone; with -r, from each subtree's root)\n"
         "  -i        each entry's class chain\n"
         "  -k key    the properties of entries having the key\n"
         "  -l        the properties of every entry\n"
         "  -n name   the properties of entries of the name (or name@location)\n"
         "  -p plane  the plane to walk (IOService by default)\n"
         "  -r        the subtrees rooted at the entries that -c, -k and -n match\n"
         "  -t        with -r, the entries above each subtree too\n"
         "  -w width  lines clipped at the width, as ioreg clips them (0: whole lines; by default\n"
         "            the terminal's width, whole lines when the output is no terminal)\n"
         "  -x        numbers and data in hexadecimal\n"
         "\n"
         "  example: kzr-ioreg --snapshot mac.ioreg ioreg -r -c IOBlockStorageDriver -l -w0\n"
         "\n"
         "Entry lines: a text dump's as the dump shows them; from an ioreg -a list the id, states,\n"
         "busy count and time and retain count; from a save the states, busy and retain counts (no\n"
         "id: its entry tags are not registry IDs). A field a snapshot lacks is left out.\n"
         "-f (smart formatting) cannot be reproduced from a snapshot.\n";
}

}  // namespace kzr::ioreg
