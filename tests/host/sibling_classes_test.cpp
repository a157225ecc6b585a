// The sibling wrapper classes as the configuration asks for them: none, only "CFObjectKZR", or
// all; 12 bytes of instance data with the tag at byte 32 and the sibling's word at 28; the
// destructor releasing the wrapped reference.
#include <CFStandIn.h>

#include <cstring>

#include "siblings/sibling_classes.h"
#include "plugin_side.h"
#include "support/balanced_books.h"

namespace kzr::host {
namespace {

// Each test builds a Host with a chosen set of sibling classes and no plug-in, asks it for
// instances by class name, and inspects the raw bytes behind the returned ObjectRef. WordAt does
// the reading; it copies with memcpy, so the offset needs no particular alignment. The
// parameterised suite settles which names yield a wrapper, and the plain suite settles the layout
// and the release on destruction.
uint32_t WordAt(const ObjectRef& object, size_t offset) {
  uint32_t word;
  std::memcpy(&word, reinterpret_cast<const char*>(object.get()) + offset, sizeof word);
  return word;
}

struct SiblingCase {
  SiblingClasses siblings;
  size_t classesPresent;
};

void PrintTo(const SiblingCase& c, std::ostream* out) { *out << c.classesPresent << " sibling classes"; }

class SiblingClassesTest : public BalancedBooksTest, public testing::WithParamInterface<SiblingCase> {};

TEST_P(SiblingClassesTest, TheConfigurationChoosesWhichClassesExist) {
  Host host({.siblings = GetParam().siblings, .loadPlugin = false});
  // The classes present must form a prefix of kSiblingClassNames: with a count of 1, index 0 gives
  // a wrapper and index 1 onwards gives an empty reference.
  for (size_t i = 0; i < kSiblingClassCount; ++i) {
    ObjectRef wrapper = host.NewInstance(kSiblingClassNames[i]);
    EXPECT_EQ(static_cast<bool>(wrapper), i < GetParam().classesPresent) << kSiblingClassNames[i];
  }
}

INSTANTIATE_TEST_SUITE_P(Configurations, SiblingClassesTest,
                         testing::Values(SiblingCase{SiblingClasses::kNone, 0}, SiblingCase{SiblingClasses::kObjectOnly, 1},
                                         SiblingCase{SiblingClasses::kAll, 33}));

using SiblingWrapperTest = BalancedBooksTest;

TEST_F(SiblingWrapperTest, AFreshWrapperCarriesTheTagAtByte32) {
  Host host({.siblings = SiblingClasses::kAll, .untaggedSiblings = {"CFStringKZR"}, .loadPlugin = false});
  ObjectRef tagged = host.NewInstance("CFDictionaryKZR");
  ObjectRef untagged = host.NewInstance("CFStringKZR");
  EXPECT_EQ(WordAt(tagged, kWrapperReferenceOffset), 0u);
  EXPECT_EQ(WordAt(tagged, kWrapperTagOffset), kCFObjectWrapperTag);
  EXPECT_NE(WordAt(tagged, 28), 0u) << "the sibling's own word";
  EXPECT_EQ(WordAt(untagged, kWrapperTagOffset), 0u);
  // Leaving a class untagged may affect the tag alone; the word at 28 stays equal to that of a
  // tagged class.
  EXPECT_EQ(WordAt(untagged, 28), WordAt(tagged, 28));
}

TEST_F(SiblingWrapperTest, TheDestructorReleasesTheWrappedReference) {
  Host host({.siblings = SiblingClasses::kObjectOnly, .loadPlugin = false});
  CFTypeRef value = cf::CreateObjectOfType(1);
  ASSERT_NE(value, nullptr);
  ObjectRef wrapper = host.NewInstance("CFObjectKZR");
  // The wrapper's slot is 32 bits wide, so the pointer is narrowed to fit. The extra CFRetain
  // gives the wrapper a reference of its own, which makes the count 2.
  uint32_t reference = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(CFRetain(value)));
  std::memcpy(reinterpret_cast<char*>(wrapper.get()) + kWrapperReferenceOffset, &reference, sizeof reference);
  EXPECT_EQ(CFGetRetainCount(value), 2);
  // This drops the only ObjectRef, and the destructor must give back just the wrapper's retain: 2
  // becomes 1, and the test still releases its own below.
  wrapper.reset();
  EXPECT_EQ(CFGetRetainCount(value), 1);
  CFRelease(value);
}

}  // namespace
}  // namespace kzr::host
