// The diff command: two snapshots loaded one after the other and each plane walked through the
// plug-in (walk/registry_listing.h; a file of text or `ioreg -a` output without PLANE= read in the plane
// compared), then compared: the entries only in A (removed), only in B (added), and for entries in
// both the properties removed, added and changed, nested values compared whole (where one snapshot
// is `ioreg` text, data at the text's precision: Precision in reader/received_value.h).
// Text in the manner of a unified diff, in the order of the walks:
//   --- A
//   +++ B
//   -PATH                    an entry removed
//   +PATH                    an entry added
//   @@ PATH @@               an entry whose properties differ, then a line a property:
//   -  "key" = value         removed, or its old value
//   +  "key" = value         added, or its new value
// JSON: {"removed": [PATH...], "added": [PATH...], "changed": [{"path", "removed": [[key, value]...],
// "added": [[key, value]...], "changed": [[key, old, new]...]}]}, values in the JSON value form.
#include <algorithm>
#include <optional>
#include <unordered_map>

#include "commands/commands.h"
#include "json/value_json_writer.h"
#include "json/writer.h"
#include "loading/snapshot_arguments.h"
#include "text/value_text_writer.h"
#include "walk/registry_listing.h"
#include "walk/snapshot_planes.h"

namespace kzr::ioreg {
namespace {

constexpr int kExitSame = 0, kExitDifferent = 1, kExitTrouble = 2;

// One property that differs: no `before` where it was added, no `after` where it was removed.
struct PropertyChange {
  const ReceivedValue* key;
  const ReceivedValue* before;
  const ReceivedValue* after;
};

struct EntryChange {
  char mark;  // '-' removed, '+' added, '@' properties differ
  std::string path;
  std::vector<PropertyChange> properties;
};

const ReceivedValue* ValueUnder(const ReceivedValue& properties, const ReceivedValue& key, Precision precision) {
  for (const auto& [name, value] : properties.pairs) {
    if (SameValue(name, key, precision)) return &value;
  }
  return nullptr;
}

// The properties that differ, sorted by the text of their keys.
std::vector<PropertyChange> CompareProperties(const ReceivedValue& before, const ReceivedValue& after, Precision precision) {
  std::vector<PropertyChange> changes;
  for (const auto& [key, value] : before.pairs) {
    const ReceivedValue* now = ValueUnder(after, key, precision);
    if (now == nullptr || !SameValue(value, *now, precision)) changes.push_back({&key, &value, now});
  }
  for (const auto& [key, value] : after.pairs) {
    if (ValueUnder(before, key, precision) == nullptr) changes.push_back({&key, nullptr, &value});
  }
  std::sort(changes.begin(), changes.end(), [](const PropertyChange& a, const PropertyChange& b) {
    return ValueText(*a.key) < ValueText(*b.key);
  });
  return changes;
}

// The changes in the order of B's walk, each entry only in A placed before the next entry of B
// that follows it in A.
std::vector<EntryChange> CompareListings(const std::vector<ListedEntry>& before, const std::vector<ListedEntry>& after,
                                         Precision precision) {
  std::unordered_map<std::string, size_t> inBefore, inAfter;
  for (size_t i = 0; i < before.size(); ++i) inBefore.emplace(before[i].path, i);
  for (size_t i = 0; i < after.size(); ++i) inAfter.emplace(after[i].path, i);
  std::vector<EntryChange> changes;
  size_t nextBefore = 0;
  const auto removedUpTo = [&](size_t end) {
    for (; nextBefore < end; ++nextBefore) {
      if (!inAfter.count(before[nextBefore].path)) changes.push_back({'-', before[nextBefore].path, {}});
    }
  };
  for (const ListedEntry& entry : after) {
    const auto found = inBefore.find(entry.path);
    if (found == inBefore.end()) {
      changes.push_back({'+', entry.path, {}});
      continue;
    }
    removedUpTo(found->second);
    nextBefore = std::max(nextBefore, found->second + 1);
    std::vector<PropertyChange> properties = CompareProperties(before[found->second].properties, entry.properties, precision);
    if (!properties.empty()) changes.push_back({'@', entry.path, std::move(properties)});
  }
  removedUpTo(before.size());
  return changes;
}

void WriteText(const BrowserOptions& options, const std::vector<EntryChange>& changes, std::ostream& out) {
  if (changes.empty()) return;
  out << "--- " << options.before << "\n+++ " << options.after << "\n";
  for (const EntryChange& change : changes) {
    if (change.mark != '@') {
      out << change.mark << change.path << "\n";
      continue;
    }
    out << "@@ " << change.path << " @@\n";
    for (const PropertyChange& property : change.properties) {
      if (property.before) out << "-  " << ValueText(*property.key) << " = " << ValueText(*property.before) << "\n";
      if (property.after) out << "+  " << ValueText(*property.key) << " = " << ValueText(*property.after) << "\n";
    }
  }
}

// The property changes of one entry of the kind asked for, each as [key, value...].
void WritePropertyChanges(const EntryChange& change, bool hasBefore, bool hasAfter, JsonWriter& json) {
  json.BeginArray();
  for (const PropertyChange& property : change.properties) {
    if ((property.before != nullptr) != hasBefore || (property.after != nullptr) != hasAfter) continue;
    json.BeginArray();
    WriteValueJson(*property.key, json);
    if (hasBefore) WriteValueJson(*property.before, json);
    if (hasAfter) WriteValueJson(*property.after, json);
    json.EndArray();
  }
  json.EndArray();
}

void WriteJson(const std::vector<EntryChange>& changes, std::ostream& out) {
  JsonWriter json(out);
  json.BeginObject();
  for (const auto& [key, mark] : {std::pair{"removed", '-'}, std::pair{"added", '+'}}) {
    json.Key(key);
    json.BeginArray();
    for (const EntryChange& change : changes) {
      if (change.mark == mark) json.String(change.path);
    }
    json.EndArray();
  }
  json.Key("changed");
  json.BeginArray();
  for (const EntryChange& change : changes) {
    if (change.mark != '@') continue;
    json.BeginObject();
    json.Key("path");
    json.String(change.path);
    json.Key("removed");
    WritePropertyChanges(change, true, false, json);
    json.Key("added");
    WritePropertyChanges(change, false, true, json);
    json.Key("changed");
    WritePropertyChanges(change, true, true, json);
    json.EndObject();
  }
  json.EndArray();
  json.EndObject();
}

// The entries of the snapshot's plane; none after telling `err` why there are none. Sets `text`
// where the snapshot is `ioreg` text.
std::optional<std::vector<ListedEntry>> ListSnapshot(RegistryReader& reader, const std::string& snapshot,
                                                     const std::string& plane, std::ostream& err, bool& text) {
  if (!LoadNamedSnapshots({snapshot}, err, &text, false, plane)) return std::nullopt;
  if (!CheckPlane(reader, plane, err)) return std::nullopt;
  host::ObjectRef root = RootOfPlane(reader, plane, err);
  if (!root) return std::nullopt;
  return ListEntries(reader, plane, std::move(root));
}

}  // namespace

int RunDiff(RegistryReader& reader, const BrowserOptions& options, std::ostream& out, std::ostream& err) {
  try {
    bool beforeIsText = false, afterIsText = false;
    const std::optional<std::vector<ListedEntry>> before = ListSnapshot(reader, options.before, options.plane, err, beforeIsText);
    if (!before) return kExitTrouble;
    const std::optional<std::vector<ListedEntry>> after = ListSnapshot(reader, options.after, options.plane, err, afterIsText);
    if (!after) return kExitTrouble;
    const Precision precision = beforeIsText || afterIsText ? Precision::kText : Precision::kWhole;
    const std::vector<EntryChange> changes = CompareListings(*before, *after, precision);
    if (options.json) {
      WriteJson(changes, out);
    } else {
      WriteText(options, changes, out);
    }
    return changes.empty() ? kExitSame : kExitDifferent;
  } catch (const HostExceptionSeen& seen) {
    err << seen.what() << "\n";
    return kExitTrouble;
  }
}

}  // namespace kzr::ioreg
