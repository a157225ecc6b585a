// find's tests, read through the node's members.
#include "entry_filter.h"

#include "value_text_writer.h"

namespace kzr::ioreg {

// Decides whether a registry node passes find's tests. Matches checks name and class first and
// reads the properties only when both pass and a key or value is asked for. The two recursive
// searches then go through the received properties, HoldsKey handing the value under a matching
// key to HoldsText. The constructor collects class names once, so the class test does not query
// the services again for each node.
bool HoldsText(const ReceivedValue& value, const std::string& text) {
  switch (value.kind) {
    case ReceivedValue::Kind::kArray:
      for (const ReceivedValue& item : value.items) {
        if (HoldsText(item, text)) return true;
      }
      return false;
    case ReceivedValue::Kind::kDictionary:
      for (const auto& [key, item] : value.pairs) {
        if (HoldsText(item, text)) return true;
      }
      return false;
    default: return ScalarText(value).find(text) != std::string::npos;
  }
}

bool HoldsKey(const ReceivedValue& value, const std::string& key, const std::optional<std::string>& text) {
  for (const ReceivedValue& item : value.items) {
    if (HoldsKey(item, key, text)) return true;
  }
  for (const auto& [name, item] : value.pairs) {
    // For key "Reads" and text "5", {"Statistics": {"Reads": 5}} fails here on the outer name, and
    // the recursion below finds the inner pair.
    if (name.kind != ReceivedValue::Kind::kArray && name.kind != ReceivedValue::Kind::kDictionary &&
        ScalarText(name) == key && (!text || HoldsText(item, *text))) {
      return true;
    }
    if (HoldsKey(item, key, text)) return true;
  }
  return false;
}

EntryFilter::EntryFilter(RegistryReader& reader, const BrowserOptions& options)
    : reader_(reader), name_(options.findName), className_(options.findClass), key_(options.findKey),
      value_(options.findValue) {
  if (!className_) return;
  NodeCursor services(reader.host(), reader.MatchingServices(*className_));
  while (!services.Done()) {
    const host::ObjectRef service = services.Next();
    if (service) derivedClasses_.insert(reader.Text(service, "IOClass").value_or(""));
  }
}

bool EntryFilter::PassesName(const host::ObjectRef& node) {
  if (!name_) return true;
  const std::optional<std::string> name = reader_.Text(node, "Name");
  return name && name->find(*name_) != std::string::npos;
}

bool EntryFilter::PassesClass(const host::ObjectRef& node) {
  if (!className_) return true;
  const std::optional<std::string> className = reader_.Text(node, "IOClass");
  // The set admits classes whose own names do not contain the text asked for.
  return className && (className->find(*className_) != std::string::npos || derivedClasses_.count(*className) != 0);
}

bool EntryFilter::Matches(const host::ObjectRef& node) {
  if (!node || !PassesName(node) || !PassesClass(node)) return false;
  if (!key_ && !value_) return true;
  const ReceivedValue properties = reader_.Properties(node);
  // With a key, the value test may be absent and only narrows the match; without one, value_ is
  // certainly set, because the return above took the case where both are missing.
  return key_ ? HoldsKey(properties, *key_, value_) : HoldsText(properties, *value_);
}

}  // namespace kzr::ioreg
