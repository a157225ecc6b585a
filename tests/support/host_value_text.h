// Host values as one line of text, as host code receives them, so that tests compare whole trees:
//   nil · Boolean true · Integer -5 · Int64 5000000000 · Double 1.5 · String "text"
//   MemoryBlock 68656c6c6f · Date 2001-01-01 00:00:00 · FolderItem /path · [a, b]
//   {key: value, key: value}
//   <CFObjectKZR> (an object of any other class, by its class name)
// Strings are shown by their bytes as stored, and by their encoding after them when it is not
// UTF-8 (String "IOService" [ASCII]): every string the plug-in hands out as a value is UTF-8, so
// another encoding shows in every comparison. Dictionary pairs in the Dictionary's order. And
// the exceptions host code saw, each as "Class: message", with the same mark for a message that
// is not UTF-8.
#ifndef KZR_TESTS_SUPPORT_HOST_VALUE_TEXT_H
#define KZR_TESTS_SUPPORT_HOST_VALUE_TEXT_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "api/host.h"

namespace kzr {

std::string HostValueText(host::Host& host, const host::ObjectRef& value);

// The name of a host string encoding: "UTF-8", "ASCII", "Mac Roman", ..., else its number in hex.
std::string EncodingName(uint32_t encoding);
// " [NAME]" for an encoding other than UTF-8, "" for UTF-8 and for none.
std::string NonUTF8Mark(std::optional<uint32_t> encoding);

// The text the same value would have once in a host Variant: "Double 1.5", "String \"a\"".
std::string ScalarText(const host::Value& value);

// The exceptions host code saw since they were last taken, oldest first, each as "Class: message"
// ("<nil>" for a nil message; "Class: message [ASCII]" for a message tagged ASCII).
std::vector<std::string> TakeExceptions(host::Host& host);

}  // namespace kzr

#endif
