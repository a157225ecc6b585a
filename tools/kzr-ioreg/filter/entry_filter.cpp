// find's tests, read through the node's members.
#include "filter/entry_filter.h"

#include "text/value_text_writer.h"

namespace kzr::ioreg {
namespace {

// Runs find's tests in order: name, class, then key and value, fetching a node's properties only
// when one of the last two was asked for. The constructor turns the options into optional matchers
// and fills the class set that later tests look up; an absent matcher counts as passed. HoldsKey
// and HoldsText search nested values recursively, HoldsKey calling HoldsText for what lies under a
// matching key.
std::optional<TextMatcher> MatcherOf(const std::optional<std::string>& text, bool ignoreCase) {
  if (!text) return std::nullopt;
  return TextMatcher(*text, ignoreCase);
}

}  // namespace

bool HoldsText(const ReceivedValue& value, const TextMatcher& text) {
  switch (value.kind) {
    case ReceivedValue::Kind::kArray:
      for (const ReceivedValue& item : value.items) {
        if (HoldsText(item, text)) return true;
      }
      return false;
    case ReceivedValue::Kind::kDictionary:
      // Only the pair's value is searched, so a text that occurs in a key's name alone does not
      // count.
      for (const auto& [key, item] : value.pairs) {
        if (HoldsText(item, text)) return true;
      }
      return false;
    default: return text.FoundIn(ScalarText(value));
  }
}

bool HoldsKey(const ReceivedValue& value, const TextMatcher& key, const std::optional<TextMatcher>& text) {
  for (const ReceivedValue& item : value.items) {
    if (HoldsKey(item, key, text)) return true;
  }
  for (const auto& [name, item] : value.pairs) {
    if (name.kind != ReceivedValue::Kind::kArray && name.kind != ReceivedValue::Kind::kDictionary &&
        key.Is(ScalarText(name)) && (!text || HoldsText(item, *text))) {
      return true;
    }
    // Other keys are searched below as well: in {"A": {"B": 1}}, B is found through the value of
    // A.
    if (HoldsKey(item, key, text)) return true;
  }
  return false;
}

EntryFilter::EntryFilter(RegistryReader& reader, const BrowserOptions& options)
    : reader_(reader), name_(MatcherOf(options.findName, options.ignoreCase)),
      key_(MatcherOf(options.findKey, options.ignoreCase)), value_(MatcherOf(options.findValue, options.ignoreCase)),
      className_(options.findClass), classPart_(options.findClassContaining) {
  if (!className_) return;
  // The class itself goes in first, so its nodes pass even when no service matches it.
  derivedClasses_.insert(*className_);
  NodeCursor services(reader.host(), reader.MatchingServices(*className_));
  while (!services.Done()) {
    const host::ObjectRef service = services.Next();
    if (service) derivedClasses_.insert(reader.Text(service, "IOClass").value_or(""));
  }
}

bool EntryFilter::PassesName(const host::ObjectRef& node) {
  if (!name_) return true;
  const std::optional<std::string> name = reader_.Text(node, "Name");
  return name && name_->FoundIn(*name);
}

bool EntryFilter::PassesClass(const host::ObjectRef& node) {
  if (!className_ && !classPart_) return true;
  const std::optional<std::string> className = reader_.Text(node, "IOClass");
  if (!className) return false;
  if (className_ && derivedClasses_.count(*className) == 0) return false;
  return !classPart_ || className->find(*classPart_) != std::string::npos;
}

bool EntryFilter::Matches(const host::ObjectRef& node) {
  if (!node || !PassesName(node) || !PassesClass(node)) return false;
  if (!key_ && !value_) return true;
  const ReceivedValue properties = reader_.Properties(node);
  // With both asked for, the value must lie under the key. value_ is set whenever key_ is not,
  // since the test above returned when both were absent.
  return key_ ? HoldsKey(properties, *key_, value_) : HoldsText(properties, *value_);
}

}  // namespace kzr::ioreg
