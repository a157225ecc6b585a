// The reading methods of the sibling classes, called by host code through their declarations:
// "StringValue" of a CFStringKZR, "Count" and "Value(key)" of a CFDictionaryKZR, with each CF
// value type handed out as these classes hand it (Variants, or new wrappers with retains of
// their own), and nil or 0 for wrappers that hold nothing or something else.
#include <CFStandIn.h>

#include <cstring>
#include <functional>

#include "support/balanced_books.h"
#include "support/host_value_text.h"
#include "support/wrapped_values.h"

namespace kzr::host {
namespace {

// Returns a new wrapper of the class holding a retain of `reference` (none for null), as a
// plug-in of the family fills one.
ObjectRef Wrapping(Host& host, const char* className, CFTypeRef reference) {
  ObjectRef wrapper = host.NewInstance(className);
  const uint32_t word = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(reference ? CFRetain(reference) : nullptr));
  std::memcpy(reinterpret_cast<char*>(wrapper.get()) + kWrapperReferenceOffset, &word, sizeof word);
  return wrapper;
}

CFStringRef Text(const char* utf8) { return CFStringCreateWithCString(nullptr, utf8, kCFStringEncodingUTF8); }

template <typename T>
CFTypeRef Number(CFNumberType type, T value) {
  return CFNumberCreate(nullptr, type, &value);
}

struct ValueCase {
  const char* name;
  std::function<CFTypeRef()> make;  // a new value the caller owns
  const char* expected;             // as support/host_value_text.h writes it
};

void PrintTo(const ValueCase& c, std::ostream* out) { *out << c.name; }

const ValueCase kValues[] = {
    {"String", [] { return CFTypeRef(Text("Bytes \xE2\x80\x9E" "read\xE2\x80\x9C")); }, "String \"Bytes \xE2\x80\x9E" "read\xE2\x80\x9C\""},
    {"SmallIntegerIsAnInt64", [] { return Number(kCFNumberSInt8Type, int8_t{-7}); }, "Int64 -7"},
    {"LargeInteger", [] { return Number(kCFNumberSInt64Type, int64_t{5000000000}); }, "Int64 5000000000"},
    {"Real", [] { return Number(kCFNumberFloat32Type, 1.5f); }, "Double 1.5"},
    {"Boolean", [] { return CFRetain(kCFBooleanTrue); }, "Boolean true"},
    {"Dictionary", [] { return CFTypeRef(CFDictionaryCreate(nullptr, nullptr, nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks)); },
     "<CFDictionaryKZR>"},
    {"OtherType", [] { return CFTypeRef(CFDataCreate(nullptr, reinterpret_cast<const UInt8*>("ab"), 2)); }, "<CFObjectKZR>"},
};

class SiblingValueTest : public BalancedBooksTest, public testing::WithParamInterface<ValueCase> {};

TEST_P(SiblingValueTest, ValueHandsTheTypeOutAsTheFamilyDoes) {
  Host host({.version = 2019.1, .siblings = SiblingClasses::kAll, .loadPlugin = false});
  CFStringRef key = Text("key");
  CFTypeRef value = GetParam().make();
  CFDictionaryRef dictionary = CFDictionaryCreate(nullptr, reinterpret_cast<const void**>(&key), &value, 1,
                                                  &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  {
    const ObjectRef wrapper = Wrapping(host, "CFDictionaryKZR", dictionary);
    const Value got = host.CallMethod(wrapper, "Value", {Value::Object(Wrapping(host, "CFStringKZR", key))});
    ASSERT_EQ(got.kind(), Value::Kind::kObject);
    EXPECT_EQ(HostValueText(host, got.object()), GetParam().expected);
    if (host.ClassName(got.object()) != "Variant") {
      EXPECT_EQ(WrappedReference(got.object()), value) << "a wrapper of the value itself";
      EXPECT_EQ(CFGetRetainCount(value), 3) << "the caller's, the dictionary's and the new wrapper's";
    }
  }
  CFRelease(dictionary);
  CFRelease(value);
  CFRelease(key);
}

INSTANTIATE_TEST_SUITE_P(Types, SiblingValueTest, testing::ValuesIn(kValues),
                         [](const testing::TestParamInfo<ValueCase>& info) { return std::string(info.param.name); });

class SiblingMethodsTest : public BalancedBooksTest {
 protected:
  Host host{{.version = 2019.1, .siblings = SiblingClasses::kAll, .loadPlugin = false}};
};

TEST_F(SiblingMethodsTest, StringValueGivesTheText) {
  CFStringRef text = Text("Statistics");
  const Value got = host.CallMethod(Wrapping(host, "CFStringKZR", text), "StringValue");
  CFRelease(text);
  ASSERT_EQ(got.kind(), Value::Kind::kString);
  EXPECT_EQ(got.utf8(), "Statistics");
  EXPECT_EQ(host.CallCount("CFStringKZR.StringValue"), 1);
}

TEST_F(SiblingMethodsTest, CountAndAMissingKey) {
  CFStringRef key = Text("present"), other = Text("absent");
  const void* value = kCFBooleanFalse;
  CFDictionaryRef dictionary = CFDictionaryCreate(nullptr, reinterpret_cast<const void**>(&key), &value, 1,
                                                  &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  {
    const ObjectRef wrapper = Wrapping(host, "CFDictionaryKZR", dictionary);
    EXPECT_EQ(host.CallMethod(wrapper, "Count").integer(), 1);
    EXPECT_TRUE(host.CallMethod(wrapper, "Value", {Value::Object(Wrapping(host, "CFStringKZR", other))}).IsNil());
  }
  CFRelease(dictionary);
  CFRelease(key);
  CFRelease(other);
}

// Wrappers that hold nothing, or not what the method reads, and a nil key: nil and 0.
TEST_F(SiblingMethodsTest, WrappersOfNothingOrOfAnotherTypeGiveNilAndZero) {
  CFStringRef text = Text("x");
  {
    const ObjectRef emptyDictionary = Wrapping(host, "CFDictionaryKZR", nullptr);
    const ObjectRef stringInDictionaryClass = Wrapping(host, "CFDictionaryKZR", text);
    const ObjectRef emptyString = Wrapping(host, "CFStringKZR", nullptr);
    const ObjectRef key = Wrapping(host, "CFStringKZR", text);
    EXPECT_EQ(host.CallMethod(emptyDictionary, "Count").integer(), 0);
    EXPECT_EQ(host.CallMethod(stringInDictionaryClass, "Count").integer(), 0);
    EXPECT_TRUE(host.CallMethod(emptyDictionary, "Value", {Value::Object(key)}).IsNil());
    EXPECT_TRUE(host.CallMethod(stringInDictionaryClass, "Value", {Value::Object(key)}).IsNil());
    EXPECT_TRUE(host.CallMethod(stringInDictionaryClass, "Value", {Value::Nil()}).IsNil());
    EXPECT_TRUE(host.CallMethod(emptyString, "StringValue").IsNil());
  }
  CFRelease(text);
}

}  // namespace
}  // namespace kzr::host
