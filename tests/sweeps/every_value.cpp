// Builds the property list of every kind of value (every_value.h) from the conversion tests'
// makers of CF values.
#include "sweeps/every_value.h"

#include <CFStandIn.h>
#include <CoreGraphics/CoreGraphics.h>
#include <CoreText/CoreText.h>

#include <utility>
#include <vector>

#include "convert/convert_test.h"

namespace sweeps {
namespace {

using convert_test::NewArray;
using convert_test::NewDictionary;
using convert_test::NewNumber;
using convert_test::NewString;

using Pairs = std::vector<std::pair<CFTypeRef, CFTypeRef>>;

// Returns a new reference. Nothing here releases a key, so that reference goes with its pair to
// NewDictionary.
CFTypeRef Key(const char* text) { return NewString(text); }
// Takes a reference to a shared constant such as kCFNull, so that it can stand in a pair beside
// newly made values, which bring a reference of their own.
CFTypeRef Retained(CFTypeRef value) { return CFRetain(value); }

// The length is the string's size, not the distance to a NUL, so "\0\xFFhi" with length 4 gives
// the bytes 00 ff 68 69.
CFTypeRef Data(const std::string& bytes) {
  return CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(bytes.data()), static_cast<CFIndex>(bytes.size()));
}

CFTypeRef URL(const std::string& text) {
  CFStringRef string = NewString(text.c_str());
  CFURLRef url = CFURLCreateWithString(nullptr, string, nullptr);
  // The URL no longer needs the caller's reference to the string, so that one ends here and only
  // the URL's is passed on.
  CFRelease(string);
  return url;
}

Pairs Scalars() {
  // 5000000000 does not fit 32 bits, 1.5 and -0.25 are exact in binary, and 1.0e8 seconds after
  // the start of 2001 is 2004-03-03 09:46:40.
  return {{Key("true"), Retained(kCFBooleanTrue)},
          {Key("false"), Retained(kCFBooleanFalse)},
          {Key("int8"), NewNumber(kCFNumberSInt8Type, int8_t{-5})},
          {Key("int32"), NewNumber(kCFNumberSInt32Type, INT32_MIN)},
          {Key("int64"), NewNumber(kCFNumberSInt64Type, int64_t{5000000000})},
          {Key("float32"), NewNumber(kCFNumberFloat32Type, 1.5f)},
          {Key("float64"), NewNumber(kCFNumberFloat64Type, -0.25)},
          {Key("text"), NewString("caf\xC3\xA9 \xE2\x82\xAC")},
          {Key("long text"), NewString(std::string(150, 'w').c_str())},
          {Key("empty text"), NewString("")},
          {Key("data"), Data(std::string("\0\xFFhi", 4))},
          {Key("empty data"), Data("")},
          {Key("date"), CFDateCreate(nullptr, 1.0e8)},
          {Key("null"), Retained(kCFNull)},
          {NewNumber(kCFNumberSInt32Type, 42), NewString("a key that is a number")}};
}

Pairs Containers() {
  // "list" holds an empty array, then [true], so [1][0] below it is the boolean. `nested` has one
  // reference and goes into one array.
  CFTypeRef nested = NewDictionary({{Key("list"), NewArray({NewArray({}), NewArray({Retained(kCFBooleanTrue)})})},
                                    {Key("empty"), NewDictionary({})}});
  return {{Key("array"), NewArray({NewNumber(kCFNumberSInt16Type, int16_t{7}), Retained(kCFNull), nested})},
          {Key("empty array"), NewArray({})},
          {Key("dictionary"), NewDictionary({{Key("date"), CFDateCreate(nullptr, 0)}, {Key("data"), Data("x")}})}};
}

Pairs URLs(const std::string& folder, const std::string& deepFolder) {
  return {{Key("file"), URL("file://" + folder + "/notes.txt")},
          {Key("deep file"), URL("file://" + deepFolder + "/caf%E9")},
          {Key("folder"), URL("file://" + folder + "/sub/")},
          {Key("volume"), URL("file:///")},
          {Key("missing file"), URL("file://" + folder + "/caf%C3%A9.txt")},
          {Key("missing folder"), URL("file://" + folder + "/gone/x.txt")},
          {Key("web"), URL("http://example.com/a?b=1")}};
}

// Values of the types that only sibling wrappers carry, and of type ID 1, which nothing carries.
Pairs Wrapped() {
  using kzr::cf::CreateObjectOfType;
  return {{Key("uuid"), CreateObjectOfType(CFUUIDGetTypeID())},
          {Key("set"), CFSetCreate(nullptr, nullptr, 0, &kCFTypeSetCallBacks)},
          {Key("image"), CreateObjectOfType(CGImageGetTypeID())},
          {Key("line"), CreateObjectOfType(CTLineGetTypeID())},
          {Key("foreign"), CreateObjectOfType(500)},
          {Key("type one"), CreateObjectOfType(1)}};
}

}  // namespace

CFDictionaryRef NewEveryValueProperties(const std::string& folder, const std::string& deepFolder) {
  Pairs pairs;
  // Copying a part copies pointers and takes no references. No key occurs in two parts, so none
  // displaces another.
  for (Pairs part : {Scalars(), Containers(), URLs(folder, deepFolder), Wrapped()}) {
    pairs.insert(pairs.end(), part.begin(), part.end());
  }
  return NewDictionary(pairs);
}

}  // namespace sweeps
