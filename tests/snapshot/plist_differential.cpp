// The judgement of plist_differential.h: both readers run, and their values are compared with
// the allowed differences of text and dates.
#include "plist_differential.h"

#include <snapshot/libplist_value.h>
#include <snapshot/property_list.h>

#include <plist/plist.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <stdexcept>

namespace kzr::snapshot_test {
namespace {

using snapshot::PropertyValue;

// Two readers run over the same bytes, and their outcomes become a verdict with an account. The
// snapshot reader goes first, because its result decides whether libplist runs at all and whether
// its values are converted. A refusal is sorted by phrases in its message, a refusal by libplist
// alone by scanning the raw objects, and two acceptances by walking both values together. The
// phrases must stay in step with the reader's messages, since rewording one there can change the
// verdict here.
constexpr const char* kReaderBounds[] = {"nested more than", "expand to too many values"};
constexpr const char* kFormatRefusals[] = {"two objects overlap",  "object offset out of range", "offset table outside the file",
                                           "bad object count",     "top object out of range",    "does not fit in 64 bits",
                                           "bad trailer",          "bad length marker"};

template <size_t N>
bool Mentions(const std::string& message, const char* const (&phrases)[N]) {
  for (const char* phrase : phrases) {
    if (message.find(phrase) != std::string::npos) return true;
  }
  return false;
}

// What libplist reads (its values where `values` is set, else the empty text), or nothing when
// it refuses the list.
std::optional<PropertyValue> LibplistRead(std::string_view bytes, bool values) {
  plist_t root = nullptr;
  plist_from_bin(bytes.data(), static_cast<uint32_t>(bytes.size()), &root);
  if (!root) return std::nullopt;
  // The owner frees the tree on return and also when the conversion throws.
  const std::unique_ptr<void, decltype(&plist_free)> owner(root, &plist_free);
  return values ? snapshot::LibplistValue(root) : PropertyValue(std::string());
}

// libplist asserts when its dictionary iteration meets a key that holds a NUL byte.
bool HoldsKeyWithNul(const PropertyValue& value) {
  if (const auto* array = value.As<snapshot::PropertyArray>()) return std::any_of(array->begin(), array->end(), HoldsKeyWithNul);
  const auto* members = value.As<snapshot::PropertyDictionary>();
  // A value that is neither array nor dictionary gives a null pointer here and so holds no key.
  return members && std::any_of(members->begin(), members->end(), [](const auto& member) {
           return member.first.find('\0') != std::string::npos || HoldsKeyWithNul(member.second);
         });
}

// The bytes 01 02 give 258. The cast stops a byte above 0x7F from sign-extending over the higher
// bits. The caller must make sure that the range lies inside `bytes`.
uint64_t BigEndian(std::string_view bytes, size_t at, size_t width) {
  uint64_t value = 0;
  for (size_t i = 0; i < width; ++i) value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

// UTF-16 text whose count, in the marker or in the integer after it, is 0.
bool IsEmptyUtf16Text(std::string_view bytes, uint64_t offset, size_t end) {
  if (offset >= end || static_cast<uint8_t>(bytes[offset]) >> 4 != 0x6) return false;
  // The low four bits hold the count, so 0x60 is empty and 0x61 to 0x6E are not; 0x6F puts the
  // count in an integer that follows.
  if (static_cast<uint8_t>(bytes[offset]) != 0x6F) return static_cast<uint8_t>(bytes[offset]) == 0x60;
  if (offset + 1 >= end || static_cast<uint8_t>(bytes[offset + 1]) >> 4 != 0x1 || (bytes[offset + 1] & 0x0F) > 4) return false;
  const size_t width = size_t{1} << (bytes[offset + 1] & 0x0F);
  // For 6F 10 00 the width is 1 and the count 0, so the text is empty; the bounds test comes first
  // to keep the read inside the object area.
  return offset + 2 + width <= end && BigEndian(bytes, offset + 2, width) == 0;
}

// Whether an object of a list that the reader accepted is UTF-8 text, an ordered set or UTF-16
// text of no characters (the reader has checked the trailer and the table; offsets of objects
// it did not read may be anything).
bool HoldsObjectsLibplistRefuses(std::string_view bytes) {
  // This subtraction and the reads below rely on the reader having accepted the list; fewer than
  // 32 bytes would wrap around.
  const size_t trailer = bytes.size() - 32;
  const size_t width = static_cast<uint8_t>(bytes[trailer + 6]);
  const uint64_t count = BigEndian(bytes, trailer + 8, 8);
  const uint64_t table = BigEndian(bytes, trailer + 24, 8);
  for (uint64_t i = 0; i < count; ++i) {
    const uint64_t offset = BigEndian(bytes, table + i * width, width);
    // Marker 0 stands in for an offset outside the objects and matches none of the kinds sought.
    const uint8_t marker = offset < trailer ? static_cast<uint8_t>(bytes[offset]) : 0;
    if (marker >> 4 == 0x7 || marker >> 4 == 0xB || IsEmptyUtf16Text(bytes, offset, trailer)) return true;
  }
  return false;
}

bool SameText(const std::string& ours, const std::string& theirs) {
  // The order of the arguments matters: "ab\0cd" in ours matches "ab" in theirs, not the reverse.
  // One U+FFFD anywhere in ours accepts whatever libplist gave.
  return ours == theirs || ours.substr(0, ours.find('\0')) == theirs || ours.find("\xEF\xBF\xBD") != std::string::npos;
}

// libplist's seconds are truncated toward zero and its microseconds are the fraction's size.
bool SameDate(double ours, double theirs) {
  // The negated comparison also lets NaN through, along with dates whose seconds do not fit in 32
  // bits.
  if (!(std::fabs(ours) < 2147483648.0)) return true;
  const double whole = std::trunc(ours);
  // For -1.25 the whole part is -1 and the fraction counts as +0.25, so libplist is expected to
  // give -0.75.
  return std::fabs(whole + std::fabs(ours - whole) - theirs) <= 2e-6;
}

// Declared ahead because arrays and dictionaries call back into it for their elements.
bool SameValue(const PropertyValue& ours, const PropertyValue& theirs, std::string& where);

bool SameArray(const snapshot::PropertyArray& ours, const snapshot::PropertyArray& theirs, std::string& where) {
  if (ours.size() != theirs.size()) return false;
  for (size_t i = 0; i < ours.size(); ++i) {
    // The path grows from the inside out as the calls return: an inner "[2]" becomes "{key}[2]"
    // one level up. A size mismatch adds nothing, so the path then ends at the container.
    if (SameValue(ours[i], theirs[i], where)) continue;
    where = "[" + std::to_string(i) + "]" + where;
    return false;
  }
  return true;
}

bool SameDictionary(const snapshot::PropertyDictionary& ours, const snapshot::PropertyDictionary& theirs, std::string& where) {
  if (ours.size() != theirs.size()) return false;
  // Members are paired by position, so the same keys in another order count as a difference.
  for (size_t i = 0; i < ours.size(); ++i) {
    const bool sameKey = SameText(ours[i].first, theirs[i].first);
    if (sameKey && SameValue(ours[i].second, theirs[i].second, where)) continue;
    where = "{" + ours[i].first + (sameKey ? "}" : " (key differs)}") + where;
    return false;
  }
  return true;
}

bool SameValue(const PropertyValue& ours, const PropertyValue& theirs, std::string& where) {
  // Equal indexes mean both hold the same kind, which is what lets the lines below dereference the
  // pointers from `theirs` unchecked.
  if (ours.value.index() != theirs.value.index()) return false;
  if (const auto* text = ours.As<std::string>()) return SameText(*text, *theirs.As<std::string>());
  // NaN never equals itself, so two NaNs need their own test to count as the same.
  if (const auto* real = ours.As<double>()) return *real == *theirs.As<double>() || (std::isnan(*real) && std::isnan(*theirs.As<double>()));
  if (const auto* date = ours.As<snapshot::PropertyDate>()) return SameDate(date->secondsSince2001, theirs.As<snapshot::PropertyDate>()->secondsSince2001);
  if (const auto* array = ours.As<snapshot::PropertyArray>()) return SameArray(*array, *theirs.As<snapshot::PropertyArray>(), where);
  if (const auto* members = ours.As<snapshot::PropertyDictionary>()) {
    return SameDictionary(*members, *theirs.As<snapshot::PropertyDictionary>(), where);
  }
  return ours == theirs;
}

}  // namespace

PlistComparison CompareWithLibplist(std::string_view bytes) {
  PropertyValue ours;
  const std::optional<std::string> refusal = snapshot::ReadPropertyList(bytes, ours);
  if (refusal && Mentions(*refusal, kReaderBounds)) return {true, "beyond the reader's bounds: " + *refusal};
  const bool compareValues = !refusal && !HoldsKeyWithNul(ours);
  std::optional<PropertyValue> theirs;
  try {
    theirs = LibplistRead(bytes, compareValues);
  } catch (const std::runtime_error& error) {
    return {false, std::string("libplist gives a value the model cannot hold: ") + error.what()};
  }
  if (refusal) {
    if (!theirs) return {true, "both refuse it; the reader: " + *refusal};
    // Libplist read what the reader refused, which is allowed only for a listed format refusal;
    // other messages count as disagreement.
    return {Mentions(*refusal, kFormatRefusals), "the reader refuses it (" + *refusal + "), libplist reads it"};
  }
  // The reader has accepted the list by this point, as the scan requires.
  if (!theirs) return {HoldsObjectsLibplistRefuses(bytes), "the reader reads it, libplist refuses it"};
  if (!compareValues) return {true, "both read it; libplist cannot show a key that holds a NUL byte"};
  std::string where;
  if (SameValue(ours, *theirs, where)) return {true, "both read the same values"};
  return {false, "the values differ at top" + where};
}

}  // namespace kzr::snapshot_test
