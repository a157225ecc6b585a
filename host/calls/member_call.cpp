// Argument words, result values and property access for host code's calls into a plug-in.
#include "calls/member_call.h"

#include <cstring>
#include <stdexcept>
#include <string>

#include "objects/object_books.h"
#include "strings/host_string.h"

namespace kzr::host {
namespace {

// Turns Values into the 32-bit words a plug-in function takes, and its raw result back into a
// Value. Methods and properties with an accessor function go through CallWithWords: the declared
// type gives a shape, AppendArgumentWords lays out the words and ResultValue reads what came back.
// Properties with the standard accessor make no call and use the instance's data through
// InstanceSlot, ReadSlot and WriteSlot. References go out as borrowed addresses but come back with
// a lock the Value takes over, so the two directions follow different ownership rules.
uint32_t AddressWord(const void* pointer) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer)); }

template <typename T>
void AppendBits(T value, CallWords* words) {
  // The bytes are copied in memory order, so on little-endian i386 the low word goes first: the
  // double 1.0 becomes 0, then 0x3FF00000. T must be a whole number of words long.
  uint32_t parts[sizeof(T) / 4];
  std::memcpy(parts, &value, sizeof parts);
  for (uint32_t part : parts) words->push_back(part);
}

[[noreturn]] void Mismatch(const Value& value, const char* expected) {
  throw std::invalid_argument(std::string("a ") + KindName(value.kind()) + " passed where " + expected +
                              " is declared");
}

// A Double is refused, not rounded. An Int64 comes back whole, but for an Integer parameter
// AppendArgumentWords keeps only the low 32 bits, so 4294967297 goes out as 1.
int64_t IntegerOf(const Value& value, const char* expected) {
  switch (value.kind()) {
    case Value::Kind::kInteger: return value.integer();
    case Value::Kind::kInt64: return value.int64();
    case Value::Kind::kBoolean: return value.boolean() ? 1 : 0;
    default: Mismatch(value, expected);
  }
}

double RealOf(const Value& value, const char* expected) {
  if (value.kind() == Value::Kind::kDouble) return value.real();
  return static_cast<double>(IntegerOf(value, expected));
}

uint32_t ReferenceOf(const Value& value, Value::Kind kind, const char* expected) {
  // Nil fits both reference kinds and travels as a zero word. Otherwise the address is borrowed
  // without a new lock, so the Value must outlive the call.
  if (value.IsNil()) return 0;
  if (value.kind() != kind) Mismatch(value, expected);
  return kind == Value::Kind::kString ? AddressWord(value.string().get()) : AddressWord(value.object().get());
}

// The value host code gets; an object or string result's lock passes to the Value.
Value ResultValue(const WordCallResult& result, ValueShape shape) {
  auto* pointer = reinterpret_cast<void*>(static_cast<uintptr_t>(static_cast<uint32_t>(result.bits)));
  switch (shape) {
    case ValueShape::kNone: return Value::Nil();
    // UInt32 shares this shape, so a result of 4294967295 reads as -1.
    case ValueShape::kInteger: return Value::Integer(static_cast<int32_t>(result.bits));
    // The callee sets only al for a Boolean; the rest of eax may hold leftovers, so 0x12345600
    // counts as false.
    case ValueShape::kBoolean: return Value::Boolean((result.bits & 0xFF) != 0);
    case ValueShape::kInt64: return Value::Int64(static_cast<int64_t>(result.bits));
    case ValueShape::kDouble:
    case ValueShape::kSingle: return Value::Double(result.real);
    case ValueShape::kString: return Value::String(StringRef::Adopt(static_cast<HostString*>(pointer)));
    case ValueShape::kObject: return Value::Object(ObjectRef::Adopt(static_cast<HostObject*>(pointer)));
  }
  return Value::Nil();
}

// The address of the instance word a standard accessor names; throws when it lies outside.
char* InstanceSlot(const RegisteredProperty& property, HostObject* instance, size_t size) {
  HostClass* hostClass = ClassOf(instance);
  if (hostClass == nullptr) throw std::invalid_argument("not a live host object");
  // The sum is taken in 64 bits so that a large offset cannot wrap. With 8 bytes of instance data
  // and parameter 4, an Integer fits (4 + 4 = 8) but a Double is refused (4 + 8 = 12).
  if (static_cast<uint64_t>(property.parameter) + size > hostClass->dataSize) {
    throw std::invalid_argument("property " + property.name + " lies outside the instance data");
  }
  return InstanceData(instance) + property.parameter;
}

size_t SlotSize(ValueShape shape) { return ArgumentWords(shape) * 4; }

// The value of an instance slot; an object or string gets a lock of its own for the Value.
Value ReadSlot(const char* slot, ValueShape shape) {
  WordCallResult read;
  // The bits start at zero, so a one-word slot fills the low half and leaves the upper half clear.
  std::memcpy(&read.bits, slot, SlotSize(shape));
  if (shape == ValueShape::kDouble) std::memcpy(&read.real, slot, sizeof(double));
  if (shape == ValueShape::kSingle) {
    float single;
    std::memcpy(&single, slot, sizeof single);
    read.real = single;
  }
  // ResultValue adopts a lock and adds none; without the lock taken here the Value would end up
  // releasing the slot's own.
  if (shape == ValueShape::kString) LockString(*reinterpret_cast<HostString* const*>(slot));
  if (shape == ValueShape::kObject) AddObjectLock(*reinterpret_cast<HostObject* const*>(slot), "property read");
  return ResultValue(read, shape);
}

// Stores the value's words in the slot; a reference slot keeps a lock of its own.
void WriteSlot(char* slot, ValueShape shape, const Value& value) {
  CallWords words;
  // Converted before the slot is touched, so a mismatch throws here and leaves the old value in
  // place.
  AppendArgumentWords(value, shape, &words);
  uint32_t old = 0;
  std::memcpy(&old, slot, 4);
  std::memcpy(slot, words.data(), words.size() * 4);
  // The new reference is locked before the old one is unlocked: when both are the same object, its
  // count must not reach zero in between.
  if (shape == ValueShape::kString) {
    LockString(value.IsNil() ? nullptr : value.string().get());
    UnlockString(reinterpret_cast<HostString*>(static_cast<uintptr_t>(old)));
  } else if (shape == ValueShape::kObject) {
    AddObjectLock(value.IsNil() ? nullptr : value.object().get(), "property write");
    DropObjectLock(reinterpret_cast<HostObject*>(static_cast<uintptr_t>(old)), "property write");
  }
}

void* FunctionOf(uint32_t word) { return reinterpret_cast<void*>(static_cast<uintptr_t>(word)); }

}  // namespace

void AppendArgumentWords(const Value& value, ValueShape shape, CallWords* words) {
  switch (shape) {
    case ValueShape::kNone: return;
    case ValueShape::kInteger: words->push_back(static_cast<uint32_t>(IntegerOf(value, "an Integer"))); return;
    case ValueShape::kBoolean: words->push_back(IntegerOf(value, "a Boolean") != 0 ? 1 : 0); return;
    case ValueShape::kInt64: AppendBits(IntegerOf(value, "an Int64"), words); return;
    case ValueShape::kDouble: AppendBits(RealOf(value, "a Double"), words); return;
    case ValueShape::kSingle: AppendBits(static_cast<float>(RealOf(value, "a Single")), words); return;
    case ValueShape::kString: words->push_back(ReferenceOf(value, Value::Kind::kString, "a String")); return;
    case ValueShape::kObject: words->push_back(ReferenceOf(value, Value::Kind::kObject, "an object")); return;
  }
}

Value CallMethodFunction(const RegisteredMethod& method, HostObject* instance, const std::vector<Value>& arguments) {
  // Default values are not filled in here: a declaration with two parameters refuses a single
  // argument even if the second has a default.
  if (!method.parsed || method.parsed->parameters.size() != arguments.size()) {
    throw std::invalid_argument("arguments do not match \"" + method.declaration + "\"");
  }
  CallWords words;
  // For an instance method taking an Integer and a Double, the arguments 5 and 1.0 give four
  // words: the instance, 5, 0, 0x3FF00000.
  if (instance != nullptr) words.push_back(AddressWord(instance));
  for (size_t i = 0; i < arguments.size(); ++i) {
    const TypeName& type = method.parsed->parameters[i].type;
    AppendArgumentWords(arguments[i], ShapeOfType(type.name, type.isArray), &words);
  }
  ValueShape shape = ShapeOfResult(method.parsed->result);
  return ResultValue(CallWithWords(method.function, words, RegisterOf(shape)), shape);
}

Value GetPropertyValue(const RegisteredProperty& property, HostObject* instance) {
  ValueShape shape = ShapeOfType(property.type, false);
  // This word is a marker and must not be called; the property's parameter is then a byte offset
  // into the instance data.
  if (property.getter == kStandardAccessorWord) return ReadSlot(InstanceSlot(property, instance, SlotSize(shape)), shape);
  if (property.getter == 0) throw std::invalid_argument("property " + property.name + " has no getter");
  CallWords words{AddressWord(instance), property.parameter};
  return ResultValue(CallWithWords(FunctionOf(property.getter), words, RegisterOf(shape)), shape);
}

void SetPropertyValue(const RegisteredProperty& property, HostObject* instance, const Value& value) {
  ValueShape shape = ShapeOfType(property.type, false);
  if (property.setter == kStandardAccessorWord) {
    WriteSlot(InstanceSlot(property, instance, SlotSize(shape)), shape, value);
    return;
  }
  if (property.setter == 0) throw std::invalid_argument("property " + property.name + " is read-only");
  CallWords words{AddressWord(instance), property.parameter};
  // The value follows the instance and the parameter, so a Double makes four words in all.
  AppendArgumentWords(value, shape, &words);
  CallWithWords(FunctionOf(property.setter), words, ResultRegister::kNone);
}

}  // namespace kzr::host
