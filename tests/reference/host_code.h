// What the reference's examples do with the host's own classes, written once for their twins:
// Dictionary.Lookup and Keys, Variant.StringValue and Int64Value, Hex, MemoryBlock.CString, Size
// and UInt32Value, the Sort of a String array, and arrays of nodes walked with For Each.
#ifndef KZR_TESTS_REFERENCE_HOST_CODE_H
#define KZR_TESTS_REFERENCE_HOST_CODE_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "api/host.h"

namespace kzr::reference_test {

using host::Host;
using host::ObjectRef;
using host::Value;

// The object a member gave; nil for a nil result.
ObjectRef ObjectOf(const Value& value);
// The elements of an array a member gave, as For Each meets them; none for nil.
std::vector<ObjectRef> Elements(Host& host, const Value& array);
// The text of a String member; "" for nil, as host code sees a nil string.
std::string Text(const Value& string);

// dictionary.Lookup(key, default) with a String key: the value stored under the key (nil
// included), or nothing when the key is absent (the caller supplies the default).
std::optional<ObjectRef> Lookup(Host& host, const ObjectRef& dictionary, std::string_view key);
// dictionary.Keys, each as its StringValue, in the Dictionary's order.
std::vector<std::string> KeyTexts(Host& host, const ObjectRef& dictionary);

// variant.StringValue of a Variant: integers in decimal, a Double with up to seven significant
// digits, "True" or "False", a string's bytes; "" for nil.
std::string StringValue(Host& host, const ObjectRef& variant);
// variant.Int64Value of a numeric Variant; 0 for nil.
int64_t Int64Value(Host& host, const ObjectRef& variant);
// Hex(value): upper-case digits, no leading zeros.
std::string Hex(int64_t value);
// block.CString(0): the bytes up to the first zero byte.
std::string CString(Host& host, const ObjectRef& block);
// block.Size.
size_t Size(Host& host, const ObjectRef& block);
// block.LittleEndian = True, then block.UInt32Value(offset); 0 past the block's end.
uint32_t LittleEndianUInt32(Host& host, const ObjectRef& block, size_t offset);
// strings.Sort: the host compares text without regard to case.
void Sort(std::vector<std::string>& strings);

}  // namespace kzr::reference_test

#endif
