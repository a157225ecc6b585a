// Writing host values in the browser's JSON value form, one kind-named member each.
#include "json/value_json_writer.h"

#include <cmath>

namespace kzr::ioreg {
namespace {

using Kind = ReceivedValue::Kind;

// The member name of each kind but nil, in the order of ReceivedValue::Kind.
constexpr const char* kKindNames[] = {
    nullptr, "String", "Integer", "Int64", "Double", "Boolean", "Date", "MemoryBlock", "FolderItem",
    "Array", "Dictionary", "Wrapper",
};

// JSON has no literal for NaN or the infinities, so these go out as strings and JsonWriter::Real
// gets finite values only.
void WriteDouble(double value, JsonWriter& json) {
  if (std::isnan(value)) {
    json.String("nan");
  } else if (std::isinf(value)) {
    json.String(value > 0 ? "inf" : "-inf");
  } else {
    json.Real(value);
  }
}

void WriteContent(const ReceivedValue& value, JsonWriter& json) {
  switch (value.kind) {
    case Kind::kInteger:
    case Kind::kInt64: json.Integer(value.integer); return;
    case Kind::kDouble: WriteDouble(value.real, json); return;
    case Kind::kBoolean: json.Boolean(value.integer != 0); return;
    case Kind::kMemoryBlock: json.String(LowercaseHex(value.text)); return;
    case Kind::kArray:
      json.BeginArray();
      for (const ReceivedValue& item : value.items) WriteValueJson(item, json);
      json.EndArray();
      return;
    // Pairs become two-element arrays because a key is itself a typed value, which a JSON member
    // name could not hold: the key Integer 1 with the value true gives
    // [[{"Integer":1},{"Boolean":true}]].
    case Kind::kDictionary:
      json.BeginArray();
      for (const auto& [key, item] : value.pairs) {
        json.BeginArray();
        WriteValueJson(key, json);
        WriteValueJson(item, json);
        json.EndArray();
      }
      json.EndArray();
      return;
    // The kinds left carry their content in text already, which is written as it is.
    default: json.String(value.text); return;
  }
}

}  // namespace

void WriteValueJson(const ReceivedValue& value, JsonWriter& json) {
  if (value.kind == Kind::kNil) {
    json.Null();
    return;
  }
  json.BeginObject();
  // The kind's number is the index, so kKindNames must keep the enum's order. Its null first entry
  // is not reached, as nil has returned above.
  json.Key(kKindNames[static_cast<size_t>(value.kind)]);
  WriteContent(value, json);
  json.EndObject();
}

}  // namespace kzr::ioreg
