// Writing diff's changes as JSON records.
#include "json/diff_writer.h"

#include "json/value_json_writer.h"
#include "reader/cf_value_text.h"

namespace kzr::ioreg {
namespace {

// Writes a comparison's entry changes as one JSON object: the paths of removed and added entries,
// then a record for each changed entry with its property changes grouped by kind. Every group is a
// separate pass over the same list, so changes keep their given order within it, and a group with
// no changes still appears as an empty array.
void WriteKeyPath(const std::vector<KeyStep>& path, JsonWriter& json) {
  json.Key("keyPath");
  json.BeginArray();
  for (const KeyStep& step : path) {
    // A null key marks a step into an array, where the index is what counts.
    if (step.key == nullptr) {
      json.Integer(static_cast<int64_t>(step.index));
    } else {
      WriteValueJson(*step.key, json);
    }
  }
  json.EndArray();
}

void WriteValueChange(const ValueChange& change, JsonWriter& json) {
  json.BeginObject();
  WriteKeyPath(change.keyPath, json);
  // Checked before the kind, because a set's member is given as ioreg text and its before and
  // after are not read.
  if (change.member != nullptr) {
    std::string member;
    AppendIoregValue(member, change.member, false);
    json.Key("member");
    json.String(member);
  } else if (change.kind == ValueChange::Kind::kChanged) {
    json.Key("before");
    WriteValueJson(*change.before, json);
    json.Key("after");
    WriteValueJson(*change.after, json);
  } else {
    json.Key("value");
    // A removal or an addition has one side to show. When before is null, after is dereferenced,
    // so one of the two must be set.
    WriteValueJson(change.before != nullptr ? *change.before : *change.after, json);
  }
  json.EndObject();
}

// The entry's changes of one kind.
void WriteValueChanges(const EntryChange& entry, ValueChange::Kind kind, JsonWriter& json) {
  json.BeginArray();
  for (const ValueChange& change : entry.properties) {
    if (change.kind == kind) WriteValueChange(change, json);
  }
  json.EndArray();
}

}  // namespace

void WriteDiffJson(const std::vector<EntryChange>& changes, JsonWriter& json) {
  json.BeginObject();
  for (const auto& [key, kind] : {std::pair{"removed", EntryChange::Kind::kRemoved}, std::pair{"added", EntryChange::Kind::kAdded}}) {
    json.Key(key);
    json.BeginArray();
    for (const EntryChange& change : changes) {
      if (change.kind == kind) json.String(change.path);
    }
    json.EndArray();
  }
  json.Key("changed");
  json.BeginArray();
  for (const EntryChange& change : changes) {
    if (change.kind != EntryChange::Kind::kChanged) continue;
    json.BeginObject();
    json.Key("path");
    json.String(change.path);
    for (const auto& [key, kind] : {std::pair{"removed", ValueChange::Kind::kRemoved}, std::pair{"added", ValueChange::Kind::kAdded},
                                    std::pair{"changed", ValueChange::Kind::kChanged}}) {
      json.Key(key);
      WriteValueChanges(change, kind, json);
    }
    json.EndObject();
  }
  json.EndArray();
  json.EndObject();
}

}  // namespace kzr::ioreg
