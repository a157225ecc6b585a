// What a Host is like: its version, the entry points it lacks, the sibling wrapper classes it
// has, and the switches tests use to make it misbehave. Written with designated initializers:
// Host host({.version = 2013.04, .siblings = SiblingClasses::kAll}).
#ifndef KZR_HOST_API_HOST_CONFIG_H
#define KZR_HOST_API_HOST_CONFIG_H

#include <cstdint>
#include <optional>
#include <set>
#include <string>

namespace kzr::host {

// Which books the stand-ins keep. The strict books are for tests: every entry call counted and
// logged on request, armed faults, quarantines of destroyed objects, freed strings and freed CF
// objects, "REALLoadObjectMethod" lookups per object, CF references looked up before use. The
// lean books are for programs that only show what the plug-in gives (the registry browser and
// its page writer): none of those, so that the stand-ins cost what a real host and real
// frameworks would. Both keep the live counts and the misuse reports of what they still check.
enum class Bookkeeping {
  kStrict,
  kLean,
};

enum class SiblingClasses {
  kNone,        // no sibling plug-in loaded
  kObjectOnly,  // only "CFObjectKZR"
  kAll,         // every wrapper class of the family
};

struct HostConfig {
  std::optional<double> version;          // none: the host has no "REALGetRBVersion"
  std::set<std::string> missingEntries;   // entry names the resolver does not know
  SiblingClasses siblings = SiblingClasses::kNone;
  std::set<std::string> untaggedSiblings;  // sibling classes whose constructor writes no tag
  std::set<std::string> missingClasses;    // host classes the host lacks: "Dictionary", "Date", ...
  std::set<std::string> missingMethods;    // methods the host lacks: "Date.Constructor", "GetTrueFolderItem"
  int32_t arraysShortBy = 0;               // arrays the plug-in creates hold this many elements fewer than asked
  // True: every slot of an array the plug-in creates holds an object of the host's own (an
  // Integer Variant of its index), which the plug-in must give back when it stores over it.
  bool arraysComeFilled = false;
  bool nullResolver = false;               // REALPluginMain is handed a null resolver
  bool resolverAnswersNull = false;        // the resolver returns null for every name
  // True: the strings the host builds ("REALBuildString", "REALBuildStringWithEncoding", host
  // code's Value::Text) have a zero byte after their text. False: the byte there is not zero,
  // as a host promises nothing past the text, so readers that need a terminator must copy.
  bool builtStringsEndInZero = false;
  // Below 2017.0, true: word 7 of a host array follows its element table; false: it stays null,
  // as on a host whose arrays keep their elements where plug-ins cannot read them.
  bool arraysShowElementTable = true;
  Bookkeeping books = Bookkeeping::kStrict;
  bool loadPlugin = true;                  // false: a host without the plug-in
  std::string pluginPath;                  // $KZR_PLUGIN_PATH wins over it; empty: the plug-in built here
  std::string chosenPluginPath;            // one a user named (kzr-ioreg --plugin): wins over $KZR_PLUGIN_PATH
};

}  // namespace kzr::host

#endif
