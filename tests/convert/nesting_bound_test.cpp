// A property list nested 100,000 levels deep, arrays and dictionaries in turn: the containers of
// the first 512 levels (the property list itself the first) convert, the container at level 513
// converts to nil, and nothing overflows the stack or stays locked.
#include "convert/convert_test.h"

namespace convert_test {
namespace {

constexpr int kHostileLevels = 100000;
constexpr int kConvertedLevels = 512;

// A new value the caller owns: `levels` containers, each holding the next, the innermost empty.
CFTypeRef NestedContainers(int levels) {
  CFTypeRef nested = NewArray({});
  for (int level = 1; level < levels; ++level) {
    nested = level % 2 ? static_cast<CFTypeRef>(NewDictionary({{NewString("inner"), nested}})) : NewArray({nested});
  }
  return nested;
}

// The containers host code finds going down from `top`, and what the innermost one holds.
struct Descent {
  int containers = 0;
  std::string innermost;
};

Descent Descend(Host& host, ObjectRef level) {
  Descent descent;
  ObjectRef innermost;
  for (; level; ++descent.containers) {
    innermost = level;
    const bool isDictionary = host.ClassName(level) == "Dictionary";
    std::vector<ObjectRef> inside;
    if (isDictionary) {
      for (auto& [key, value] : host.DictionaryPairs(level)) inside.push_back(value);
    } else {
      inside = host.ArrayElements(level);
    }
    level = inside.size() == 1 ? inside[0] : ObjectRef();
  }
  descent.innermost = kzr::HostValueText(host, innermost);
  return descent;
}

using NestingBoundTest = ConvertTest;

TEST_F(NestingBoundTest, ContainersBeyondTheFiveHundredTwelfthLevelConvertToNil) {
  HoldValue(NestedContainers(kHostileLevels));
  Host host({.version = 2019.1});
  Descent descent = Descend(host, HolderProperties(host));
  EXPECT_EQ(descent.containers, kConvertedLevels);
  EXPECT_TRUE(descent.innermost == "[nil]" || descent.innermost == "{String \"inner\": nil}") << descent.innermost;
}

TEST_F(NestingBoundTest, AListWithinTheBoundConvertsWhole) {
  HoldValue(NestedContainers(kConvertedLevels - 1));
  Host host({.version = 2016.4});
  Descent descent = Descend(host, HolderProperties(host));
  EXPECT_EQ(descent.containers, kConvertedLevels);
  EXPECT_EQ(descent.innermost, "[]");
}

}  // namespace
}  // namespace convert_test
