// The version-9 rewriting of definitions that no registered table of the plug-in reaches: a
// class with an event table (word 1 of each wide entry pointed at its narrow copy), tables that
// are null while their counts are not (counts kept, no table made), and the words the narrow
// layout drops or keeps.
#include <cstring>

#include "frame/table_narrowing.h"
#include "support/balanced_books.h"

namespace {

uint32_t Address(const void* pointer) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer)); }

// Three wide event entries of four words each; the narrowing rewrites word 1 of each.
uint32_t gEvents[3][4] = {{0x11, 0x12, 0x13, 0x14}, {0x21, 0x22, 0x23, 0x24}, {0x31, 0x32, 0x33, 0x34}};
REALmethodDefinition gMethods[2] = {{reinterpret_cast<void*>(0x1000), nullptr, "A", 4, {7, 8}},
                                    {reinterpret_cast<void*>(0x2000), nullptr, "B as Integer", 4, {9, 10}}};
// One definition per test: the never-freed narrow tables stay reachable from it.
REALclassDefinition gEventsClass;
REALclassDefinition gCountsClass;
REALmoduleDefinition gModule;

using TableNarrowingTest = kzr::BalancedBooksTest;

TEST_F(TableNarrowingTest, EventEntriesPointAtTheirNarrowCopies) {
  gEventsClass = REALclassDefinition{};
  gEventsClass.name = "EventsKZR";
  gEventsClass.events = gEvents;
  gEventsClass.eventCount = 3;
  gEventsClass.methods = gMethods;
  gEventsClass.methodCount = 2;
  NarrowClassDefinition(&gEventsClass, 9);
  const auto* narrow = static_cast<const uint32_t*>(gEventsClass.events);
  ASSERT_NE(narrow, nullptr);
  ASSERT_NE(static_cast<const void*>(narrow), static_cast<const void*>(gEvents));
  EXPECT_EQ(gEventsClass.eventCount, 3u);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(narrow[2 * i], 0x11u + 0x10u * i) << "word 0 of the wide entry";
    EXPECT_EQ(narrow[2 * i + 1], 0x12u + 0x10u * i) << "word 1 as it was before the rewrite";
    EXPECT_EQ(gEvents[i][1], Address(narrow + 2 * i)) << "word 1 of the wide entry points at its copy";
    EXPECT_EQ(gEvents[i][2], 0x13u + 0x10u * i) << "the rest of the wide entry stays";
  }
  const auto* methods = reinterpret_cast<const uint32_t*>(gEventsClass.methods);
  EXPECT_EQ(methods[4], 0x2000u) << "the second 16-byte method entry follows the first";
  EXPECT_STREQ(reinterpret_cast<const char*>(static_cast<uintptr_t>(methods[6])), "B as Integer");
}

TEST_F(TableNarrowingTest, NullTablesKeepTheirCountsAndDroppedWordsAreZero) {
  gCountsClass = REALclassDefinition{};
  gCountsClass.name = "CountsKZR";
  gCountsClass.propertyCount = 5;
  gCountsClass.constantCount = 3;
  gCountsClass.sharedMethodCount = 2;
  gCountsClass.eventInstances = reinterpret_cast<void*>(0x1300);
  gCountsClass.eventInstanceCount = 14;
  gCountsClass.interfaces = reinterpret_cast<void*>(0x1500);
  gCountsClass.bindings = reinterpret_cast<void*>(0x1600);
  gCountsClass.bindingCount = 17;
  gCountsClass.flags = 4;
  gCountsClass.reserved[0] = 25;
  gCountsClass.reserved[3] = 28;
  NarrowClassDefinition(&gCountsClass, 9);
  uint32_t words[29];
  std::memcpy(words, &gCountsClass, sizeof words);
  EXPECT_EQ(words[0], 9u);
  EXPECT_EQ(words[7], 0u);
  EXPECT_EQ(words[8], 5u);
  EXPECT_EQ(words[18], 0u);
  EXPECT_EQ(words[19], 3u);
  EXPECT_EQ(words[23], 0u);
  EXPECT_EQ(words[24], 2u);
  EXPECT_EQ(words[13], 0x1300u);
  EXPECT_EQ(words[14], 14u);
  EXPECT_EQ(words[15], 0x1500u);
  EXPECT_EQ(words[16], 0u) << "no bindings in the narrow layout";
  EXPECT_EQ(words[17], 0u);
  EXPECT_EQ(words[20], 4u);
  EXPECT_EQ(words[25], 25u) << "words past the narrow layout keep their values";
  EXPECT_EQ(words[28], 28u);
}

TEST_F(TableNarrowingTest, AModuleKeepsItsCountsAndLosesItsWideTail) {
  gModule = REALmoduleDefinition{};
  gModule.name = "ModuleKZR";
  gModule.methods = gMethods;
  gModule.methodCount = 2;
  gModule.structureCount = 4;
  gModule.reserved[0] = 12;
  NarrowModuleDefinition(&gModule, 9);
  uint32_t words[24];
  std::memcpy(words, &gModule, sizeof words);
  EXPECT_EQ(words[0], 9u);
  EXPECT_STREQ(gModule.name, "ModuleKZR");
  EXPECT_NE(words[2], Address(gMethods)) << "the methods are a narrowed copy";
  EXPECT_EQ(words[3], 2u);
  EXPECT_EQ(words[8], 0u);
  EXPECT_EQ(words[9], 4u);
  EXPECT_EQ(words[12], 12u) << "words past the 12-word layout stay";
}

}  // namespace
