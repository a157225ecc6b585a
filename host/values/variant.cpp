// The Variant class and the entries that make Variants. Each entry returns a new Variant that
// the caller owns, or nil when its call fails or no host is active.
#include "values/variant.h"

#include <cstring>

#include "entries/entry_tables.h"
#include "misuse.h"
#include "objects/host_classes.h"
#include "objects/object_books.h"
#include "strings/host_string.h"

namespace kzr::host {
namespace {

constexpr const char* kVariantClassName = "Variant";

// The instance data of a Variant: the kind, and the field that kind uses.
struct VariantData {
  uint32_t kind;  // a Value::Kind
  HostString* string;
  int64_t integer;  // Integer, Int64 and Boolean
  double real;
};

VariantData* DataOf(HostObject* variant) { return reinterpret_cast<VariantData*>(InstanceData(variant)); }

// Gives up the Variant's lock on its string.
void DestroyVariant(HostObject* variant) { UnlockString(DataOf(variant)->string); }

// Returns a new Variant of `kind` that the caller owns, filled by `fill`; nil without the class.
template <typename Fill>
HostObject* FilledVariant(Value::Kind kind, Fill fill) {
  HostObject* variant = CreateObject(FindHostClass(kVariantClassName));
  if (variant == nullptr) return nullptr;
  VariantData* data = DataOf(variant);
  data->kind = static_cast<uint32_t>(kind);
  fill(data);
  return variant;
}

// As FilledVariant, counted as a call of `entry`; nil when that call fails.
template <typename Fill>
HostObject* NewVariant(const char* entry, Value::Kind kind, Fill fill) {
  if (EnterCall(entry)) return nullptr;
  return FilledVariant(kind, fill);
}

// Locks the string for the Variant; nil or a string that is not live is reported and gives nil.
HostObject* StringToVariantEntry(HostString* string) {
  if (EnterCall("StringToVariant") || RefusedNil(string, "StringToVariant", "a host string")) return nullptr;
  if (!IsLiveString(string)) {
    ReportHostMisuse("StringToVariant", string, "is not a live host string");
    return nullptr;
  }
  return FilledVariant(Value::Kind::kString, [string](VariantData* data) {
    LockString(string);
    data->string = string;
  });
}

HostObject* IntegerVariant(const char* entry, int32_t value) {
  return NewVariant(entry, Value::Kind::kInteger, [value](VariantData* data) { data->integer = value; });
}

HostObject* IntegerToVariantEntry(int32_t value) { return IntegerVariant("IntegerToVariant", value); }

HostObject* Int32ToVariantEntry(int32_t value) { return IntegerVariant("Int32ToVariant", value); }

HostObject* Int64ToVariantEntry(int64_t value) {
  return NewVariant("Int64ToVariant", Value::Kind::kInt64, [value](VariantData* data) { data->integer = value; });
}

HostObject* DoubleToVariantEntry(double value) {
  return NewVariant("DoubleToVariant", Value::Kind::kDouble, [value](VariantData* data) { data->real = value; });
}

// Any value but 0 is true.
HostObject* BooleanToVariantEntry(uint32_t value) {
  return NewVariant("BooleanToVariant", Value::Kind::kBoolean, [value](VariantData* data) { data->integer = value != 0; });
}

}  // namespace

void AddVariantClass(HostState& state) {
  AddHostClass(state, {kVariantClassName, ClassKind::kVariant, sizeof(VariantData), nullptr, &DestroyVariant});
}

HostObject* NewVariantOf(const Value& value) {
  if (value.IsNil() || value.kind() == Value::Kind::kObject) return nullptr;
  return FilledVariant(value.kind(), [&value](VariantData* data) {
    switch (value.kind()) {
      case Value::Kind::kString: data->string = value.string().get(), LockString(data->string); break;
      case Value::Kind::kInteger: data->integer = value.integer(); break;
      case Value::Kind::kInt64: data->integer = value.int64(); break;
      case Value::Kind::kDouble: data->real = value.real(); break;
      case Value::Kind::kBoolean: data->integer = value.boolean(); break;
      default: break;
    }
  });
}

bool IsVariant(const HostObject* object) {
  const HostClass* hostClass = ClassOf(object);
  return hostClass != nullptr && hostClass->kind == ClassKind::kVariant;
}

Value VariantValueOf(HostObject* variant) {
  if (!IsVariant(variant)) return Value::Nil();
  const VariantData* data = DataOf(variant);
  switch (static_cast<Value::Kind>(data->kind)) {
    case Value::Kind::kString: return Value::String(StringRef::Share(data->string));
    case Value::Kind::kInteger: return Value::Integer(static_cast<int32_t>(data->integer));
    case Value::Kind::kInt64: return Value::Int64(data->integer);
    case Value::Kind::kDouble: return Value::Double(data->real);
    case Value::Kind::kBoolean: return Value::Boolean(data->integer != 0);
    default: return Value::Nil();
  }
}

const HostString* VariantString(HostObject* variant) {
  if (!IsVariant(variant)) return nullptr;
  const VariantData* data = DataOf(variant);
  return static_cast<Value::Kind>(data->kind) == Value::Kind::kString ? data->string : nullptr;
}

const EntryPoint kVariantEntryPoints[] = {
    {"StringToVariant", reinterpret_cast<void*>(&StringToVariantEntry)},
    {"IntegerToVariant", reinterpret_cast<void*>(&IntegerToVariantEntry)},
    {"Int32ToVariant", reinterpret_cast<void*>(&Int32ToVariantEntry)},
    {"Int64ToVariant", reinterpret_cast<void*>(&Int64ToVariantEntry)},
    {"DoubleToVariant", reinterpret_cast<void*>(&DoubleToVariantEntry)},
    {"BooleanToVariant", reinterpret_cast<void*>(&BooleanToVariantEntry)},
};
const size_t kVariantEntryPointCount = sizeof kVariantEntryPoints / sizeof kVariantEntryPoints[0];

}  // namespace kzr::host
