// The tests of find, each on what host code receives from a node: the Name holding a text; the
// IOClass being a class or one that derives from it, as match takes a class (the classes of the
// services that MatchingServices gives for it, which knows superclasses where the snapshot
// carries class chains); the IOClass holding a text; a property key, exactly, at any depth of
// nesting; a value whose text holds a text (ScalarText, at any depth; with a key asked for,
// within the values under that key). The name, key and value tests ignore case when asked (-i).
// An entry matches when it passes every test asked for.
#ifndef KZR_TOOLS_KZR_IOREG_FILTER_ENTRY_FILTER_H
#define KZR_TOOLS_KZR_IOREG_FILTER_ENTRY_FILTER_H

#include <optional>
#include <set>
#include <string>

#include "command_line/command_line.h"
#include "filter/text_case.h"
#include "reader/received_value.h"
#include "reader/registry_reader.h"

namespace kzr::ioreg {

class EntryFilter {
 public:
  // Asks MatchingServices once for the class, when the options name one.
  EntryFilter(RegistryReader& reader, const BrowserOptions& options);

  bool Matches(const host::ObjectRef& node);

 private:
  bool PassesName(const host::ObjectRef& node);
  bool PassesClass(const host::ObjectRef& node);

  RegistryReader& reader_;
  std::optional<TextMatcher> name_, key_, value_;
  std::optional<std::string> className_, classPart_;
  std::set<std::string> derivedClasses_;  // the classes of the services matching className_
};

// Whether a scalar within `value`, at any depth, has a text that holds the matcher's text.
bool HoldsText(const ReceivedValue& value, const TextMatcher& text);
// Whether `value` holds, at any depth, a Dictionary pair under the key (and, with `text`, whose
// value holds that text).
bool HoldsKey(const ReceivedValue& value, const TextMatcher& key, const std::optional<TextMatcher>& text);

}  // namespace kzr::ioreg

#endif
