// Printing the archive form entry by entry as the walk goes: an entry's dictionary is written
// up to its children when it is entered, and finished when it is left.
#include "ioreg/archive_sink.h"

#include <algorithm>
#include <variant>

#include "ioreg/xml_value.h"

namespace kzr::ioreg {

namespace {

// Streams nested dictionaries while the walk runs, holding back only what cannot be written yet.
// Enter opens the parent's children array if this is its first child, sorts the node's members and
// writes those that belong before the children key. The others wait in the entry's OpenEntry until
// Leave writes them and closes the dictionary, after EndChildren has closed the array. The stack
// of open entries and the model cursor advance together, so the walk's calls must be properly
// nested.
constexpr const char* kChildrenKey = "IORegistryEntryChildren";

using Member = std::pair<std::string, std::variant<CFTypeRef, std::string, int64_t>>;  // as the sink's

// Runs once for each pair of the dictionary, with the member list as context. A pair is dropped
// when its key is no CFString or does not convert, or when its value has no XML form. The value is
// stored without a retain, so the dictionary must outlive the list.
void CollectProperty(const void* key, const void* value, void* context) {
  std::string text;
  if (CFGetTypeID(key) != CFStringGetTypeID() || !Utf8Text(static_cast<CFStringRef>(key), text) || !HasXmlForm(value)) return;
  static_cast<std::vector<Member>*>(context)->emplace_back(std::move(text), value);
}

// The keys ioreg adds for the entry, as far as the snapshot knows them.
std::vector<Member> IoregKeys(const IoregView& view, const host::ObjectRef& node, snapshot::EntryIndex entry) {
  RegistryReader& reader = view.reader();
  const snapshot::ModelEntry& facts = view.lines().model.entries[entry];
  const snapshot::PlanePlace* place = view.lines().model.FindPlace(entry, view.lines().plane);
  std::vector<Member> keys = {
      {"IORegistryEntryName", ShownName(reader, node)},
      {"IOObjectClass", reader.Text(node, "IOClass").value_or("")},
      {"IOObjectRetainCount", int64_t{reader.Integer(node, "RetainCount")}},
  };
  if (place && !place->location.empty()) keys.emplace_back("IORegistryEntryLocation", place->location);
  if (facts.status.idKnown) keys.emplace_back("IORegistryEntryID", static_cast<int64_t>(facts.id));
  if (facts.status.serviceState) keys.emplace_back("IOServiceState", static_cast<int64_t>(*facts.status.serviceState));
  const int32_t busy = reader.Integer(node, "Busy");
  // A busy count of 0 is written only when the service state is known; without the state, just a
  // nonzero count appears.
  if (facts.status.serviceState || busy != 0) keys.emplace_back("IOServiceBusyState", int64_t{busy});
  if (facts.status.busyTimeNs) keys.emplace_back("IOServiceBusyTime", static_cast<int64_t>(*facts.status.busyTimeNs));
  return keys;
}

}  // namespace

void IoregArchiveSink::Enter(const host::ObjectRef& node, const TreePlace& place) {
  const snapshot::EntryIndex entry = cursor_.Enter(place);
  // The array waits for a first child, so an entry without children gets no children key at all.
  if (!open_.empty() && !open_.back().childrenOpened) {
    std::string text;
    AppendXmlKey(text, kChildrenKey, open_.back().depth + 1);
    AppendXmlTag(text, "<array>", open_.back().depth + 1);
    out_ << text;
    open_.back().childrenOpened = true;
  }
  // Adding to open_ can move its elements, so the parent is reached by index from here on. A child
  // lies two levels deeper, one for the array and one for the dictionary: with topDepth_ 1, a
  // child is at 3 and its child at 5.
  OpenEntry& opened = open_.emplace_back();
  opened.depth = open_.size() == 1 ? topDepth_ : open_[open_.size() - 2].depth + 2;
  // A nil node keeps its place on the stack so that Leave has an entry to pop, but it prints no
  // dictionary.
  if (!node) return;
  std::vector<Member> members = IoregKeys(view_, node, entry);
  if (view_.ShowsProperties(node, entry, opened.properties) && opened.properties->dictionary() != nullptr) {
    std::vector<Member> properties;
    CFDictionaryApplyFunction(opened.properties->dictionary(), CollectProperty, &properties);
    for (Member& property : properties) {
      const bool added = property.first == kChildrenKey ||
                         std::any_of(members.begin(), members.end(), [&](const Member& key) { return key.first == property.first; });
      if (!added) members.push_back(std::move(property));
    }
  }
  std::stable_sort(members.begin(), members.end(), [](const Member& a, const Member& b) { return a.first < b.first; });
  // Splits the sorted members around the children key: IOObjectClass is written now, while
  // IORegistryEntryID and IOServiceState sort after it and wait for Leave.
  const auto split = std::find_if(members.begin(), members.end(), [](const Member& member) { return member.first > kChildrenKey; });
  std::string text;
  AppendXmlTag(text, "<dict>", opened.depth);
  for (auto member = members.begin(); member != split; ++member) AppendMember(text, *member, opened.depth + 1);
  out_ << text;
  opened.written = true;
  opened.rest.assign(std::make_move_iterator(split), std::make_move_iterator(members.end()));
}

void IoregArchiveSink::EndChildren() {
  cursor_.EndChildren();
  if (!open_.back().childrenOpened) return;
  std::string text;
  AppendXmlTag(text, "</array>", open_.back().depth + 1);
  out_ << text;
}

void IoregArchiveSink::Leave() {
  const OpenEntry& entry = open_.back();
  if (entry.written) {
    std::string text;
    for (const Member& member : entry.rest) AppendMember(text, member, entry.depth + 1);
    AppendXmlTag(text, "</dict>", entry.depth);
    out_ << text;
  }
  open_.pop_back();
}

void IoregArchiveSink::AppendMember(std::string& text, const Member& member, unsigned depth) {
  AppendXmlKey(text, member.first, depth);
  if (const auto* value = std::get_if<CFTypeRef>(&member.second)) return AppendXmlValue(text, *value, depth);
  if (const auto* string = std::get_if<std::string>(&member.second)) return AppendXmlString(text, *string, depth);
  AppendXmlInteger(text, std::get<int64_t>(member.second), depth);
}

}  // namespace kzr::ioreg
