// Recording calls and host values place by place (observations.h).
#include "sweeps/observations.h"

#include <vector>

#include "support/host_value_text.h"
#include "support/wrapped_values.h"

namespace sweeps {
namespace {

// What a sibling wrapper holds: "of N" for a dictionary, the text of a string, the type ID of
// anything else.
std::string WrappedText(const ObjectRef& wrapper) {
  CFTypeRef wrapped = kzr::WrappedReference(wrapper);
  // A wrapper around a null reference is told apart here from a nil result, which is no wrapper at
  // all.
  if (wrapped == nullptr) return "empty";
  const CFTypeID type = CFGetTypeID(wrapped);
  if (type == CFDictionaryGetTypeID()) {
    // Only the number of pairs is recorded, so two dictionaries of equal size read the same.
    return "of " + std::to_string(CFDictionaryGetCount(static_cast<CFDictionaryRef>(wrapped)));
  }
  if (type == CFStringGetTypeID()) return "\"" + AsciiText(wrapped) + "\"";
  return "of type " + std::to_string(type);
}

bool IsWrapperClass(const std::string& className) {
  // The length test must come first: for a shorter name, size() - 3 would wrap around and
  // compare() would throw. The two classes excluded below share the suffix, but their word must
  // not be read as a CF reference.
  return className.size() > 3 && className.compare(className.size() - 3, 3, "KZR") == 0 &&
         className != "IORegistryNodeKZR" && className != "DarwinDriveStatisticsKZR";
}

}  // namespace

ObjectRef ObjectOf(const Value& result) {
  return result.kind() == Value::Kind::kObject ? result.object() : ObjectRef();
}

std::string AsciiText(CFTypeRef string) {
  if (string == nullptr || CFGetTypeID(string) != CFStringGetTypeID()) return "";
  const auto cfString = static_cast<CFStringRef>(string);
  std::vector<UniChar> units(static_cast<size_t>(CFStringGetLength(cfString)));
  CFStringGetCharacters(cfString, CFRangeMake(0, static_cast<CFIndex>(units.size())), units.data());
  std::string text;
  for (UniChar unit : units) text += unit < 0x80 ? static_cast<char>(unit) : '?';
  return text;
}

Value Observer::Call(const std::string& place, const std::function<Value()>& call) {
  Value result = call();
  std::string raised;
  // Takes everything raised since the last taking, so an exception left by a call made outside
  // Call would be put down to this place. The result is only returned; recording it is up to the
  // caller.
  for (const std::string& exception : kzr::TakeExceptions(host_)) raised += exception + "\n";
  if (!raised.empty()) Record(place + " raised", raised);
  return result;
}

void Observer::RecordResult(const std::string& place, const Value& result) {
  if (result.kind() == Value::Kind::kObject) return RecordObject(place, result.object());
  Record(place, kzr::ScalarText(result));
}

void Observer::RecordObject(const std::string& place, const ObjectRef& value) {
  const std::string className = host_.ClassName(value);
  // A Variant is recorded as the scalar inside it, so it reads the same as that scalar returned
  // directly.
  if (className == "Variant") return Record(place, kzr::ScalarText(host_.VariantValue(value)));
  if (className == "IORegistryNodeKZR") return Record(place, "node");
  if (IsWrapperClass(className)) return Record(place, "<" + className + "> " + WrappedText(value));
  if (className == "Dictionary") {
    Record(place, "Dictionary");
    for (const auto& [key, pairValue] : host_.DictionaryPairs(value)) {
      // Places grow with depth: an array under the key "list" at P is recorded at P{String
      // "list"}, its first element at P{String "list"}[0]. The recursion has no depth limit, so a
      // container must not hold itself.
      RecordObject(place + "{" + kzr::HostValueText(host_, key) + "}", pairValue);
    }
    return;
  }
  if (className == "Object()") {
    const std::vector<ObjectRef> elements = host_.ArrayElements(value);
    Record(place, "array");
    // The length has a place of its own, so an empty array still shows "count 0" and a lost
    // element shows up as a changed count.
    RecordCount(place + "#", static_cast<int64_t>(elements.size()));
    for (size_t i = 0; i < elements.size(); ++i) RecordObject(place + "[" + std::to_string(i) + "]", elements[i]);
    return;
  }
  Record(place, kzr::HostValueText(host_, value));
}

}  // namespace sweeps
