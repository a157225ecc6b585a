// A value as host code receives it from the plug-in (a property, a statistic, a Dictionary's key),
// read once through the host's own API and held as plain data, so that the JSON and text forms,
// find and diff all work from the same reading. The host objects are released once read.
#ifndef KZR_TOOLS_KZR_IOREG_READER_RECEIVED_VALUE_H
#define KZR_TOOLS_KZR_IOREG_READER_RECEIVED_VALUE_H

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "api/host.h"

namespace kzr::ioreg {

struct ReceivedPair;

struct ReceivedValue {
  enum class Kind {
    kNil, kString, kInteger, kInt64, kDouble, kBoolean,  // nil and the Variants
    kDate, kMemoryBlock, kFolderItem, kArray, kDictionary,
    kWrapper,  // an object of any other class: a sibling wrapper
  };

  Kind kind = Kind::kNil;
  // String: its text in UTF-8 (the bytes as stored when they do not convert); Date: "YYYY-MM-DD
  // hh:mm:ss"; MemoryBlock: its bytes; FolderItem: its POSIX path; Wrapper: its class name.
  std::string text;
  int64_t integer = 0;  // Integer, Int64; Boolean as 0 or 1
  double real = 0;      // Double
  std::vector<ReceivedValue> items;                              // Array, in order
  std::vector<ReceivedPair> pairs;                               // Dictionary, in the host's order
  // Wrapper: the Core Foundation object it wraps, retained, as the family's sibling plug-ins
  // read it (a CFSetKZR's set); null where the wrapper carries none.
  std::shared_ptr<const void> reference;
};

// A Dictionary's key and value. A pair of its own, since std::pair may not hold the type that
// holds it (gcc's library accepts it, clang's reading of the same library does not).
struct ReceivedPair {
  ReceivedPair(ReceivedValue key, ReceivedValue value) : first(std::move(key)), second(std::move(value)) {}
  ReceivedValue first;
  ReceivedValue second;
};

// Reads the host value (nil allowed); the reference stays the caller's.
ReceivedValue ReceiveValue(host::Host& host, const host::ObjectRef& value);
// Reads what a call gave host code: an object as above, a string or scalar as its Variant would hold it.
ReceivedValue ReceiveValue(host::Host& host, const host::Value& value);

// The text of a host string value in UTF-8, or its bytes as stored when they do not convert.
std::string StringText(const host::Value& value);

// Bytes as lowercase hex digits, two a byte.
std::string LowercaseHex(std::string_view bytes);

// How closely two values are compared: as they are, or as `ioreg -l` text shows them (which
// cannot tell how many NULs follow the last text of data that it prints as texts).
enum class Precision { kWhole, kText };

// Whether two values say the same: the same kind and content, Dictionaries compared whole as
// sets of pairs (their order left aside), arrays element by element, wrappers by their class and
// the objects they wrap (CFEqual: sets as sets); MemoryBlocks at `precision`.
bool SameValue(const ReceivedValue& a, const ReceivedValue& b, Precision precision = Precision::kWhole);

}  // namespace kzr::ioreg

#endif
