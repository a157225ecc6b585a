// The version-9 rewriting of definitions that no registered table of the plug-in reaches: a
// class with an event table (word 1 of each wide entry pointed at its narrow copy), tables that
// are null while their counts are not (counts kept, no table made), tables whose count is 0
// (no table made), the words the narrow layout drops or keeps, and a class and a module with
// every table, each checked word for word against the version-9 layout: every narrowed entry the
// leading words of its wide entry, in a zero-filled table of count times the narrow size.
#include <algorithm>
#include <cstring>
#include <vector>

#include "frame/table_narrowing.h"
#include "support/balanced_books.h"
#include "whitebox/allocation_counter.h"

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
using kzr::whitebox::HeapCallCounter;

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

// A wide table of `count` entries of `wideWords` words, each word telling its table, entry and
// place: (tag << 16) | (entry << 8) | word.
struct WideTable {
  WideTable(uint32_t tag, uint32_t entries, size_t wideWords) : count(entries), wide(wideWords) {
    for (uint32_t entry = 0; entry < entries; ++entry) {
      for (size_t word = 0; word < wideWords; ++word) {
        words.push_back(tag << 16 | entry << 8 | static_cast<uint32_t>(word));
      }
    }
  }
  uint32_t count;
  size_t wide;
  std::vector<uint32_t> words;
};

// Fails unless `narrowAddress` holds, for every entry of `table`, its first `narrowWords` words.
void ExpectLeadingWords(uint32_t narrowAddress, const WideTable& table, size_t narrowWords, const char* what) {
  SCOPED_TRACE(what);
  ASSERT_NE(narrowAddress, 0u);
  ASSERT_NE(narrowAddress, Address(table.words.data())) << "a copy, not the wide table";
  const auto* narrow = reinterpret_cast<const uint32_t*>(static_cast<uintptr_t>(narrowAddress));
  for (uint32_t entry = 0; entry < table.count; ++entry) {
    for (size_t word = 0; word < narrowWords; ++word) {
      EXPECT_EQ(narrow[entry * narrowWords + word], table.words[entry * table.wide + word])
          << "entry " << entry << " word " << word;
    }
  }
}

std::vector<size_t> Sorted(std::vector<size_t> sizes) {
  std::sort(sizes.begin(), sizes.end());
  return sizes;
}

// A wide table at word `at` of a definition (its count at `at + 1`), and the words its narrow
// entries keep (0: checked apart).
struct TablePlace {
  uint32_t at;
  WideTable* table;
  size_t narrowWords;
  const char* what;
};

// Fills the `wordCount` words with `base` + their number, then puts each table in its place.
void FillDefinition(uint32_t* words, uint32_t wordCount, uint32_t base, const std::vector<TablePlace>& places) {
  for (uint32_t word = 0; word < wordCount; ++word) words[word] = base + word;
  for (const TablePlace& place : places) {
    words[place.at] = Address(place.table->words.data());
    words[place.at + 1] = place.table->count;
  }
}

// Each table's count is kept and its place holds its narrow copy, word for word.
void ExpectNarrowedTables(const uint32_t* words, const std::vector<TablePlace>& places) {
  for (const TablePlace& place : places) {
    EXPECT_EQ(words[place.at + 1], place.table->count) << place.what << ": count at word " << place.at + 1;
    if (place.narrowWords != 0) ExpectLeadingWords(words[place.at], *place.table, place.narrowWords, place.what);
  }
}

WideTable gProperties(0x07, 2, 12), gClassMethods(0x09, 3, 6), gEventEntries(0x0B, 4, 4), gConstants(0x12, 5, 5),
    gSharedProperties(0x15, 6, 12), gSharedMethods(0x17, 7, 6);
uint32_t gEveryTableClass[29];
WideTable gModuleMethods(0x02, 3, 6), gModuleConstants(0x04, 5, 5), gModuleProperties(0x06, 2, 12),
    gStructures(0x08, 4, 6), gEnumerations(0x0A, 6, 7);
uint32_t gEveryTableModule[24];
uint32_t gZeroCountClass[29];
uint32_t gZeroCountModule[24];

TEST_F(TableNarrowingTest, AClassWithEveryTableGetsTheVersion9LayoutWordForWord) {
  uint32_t* words = gEveryTableClass;
  const std::vector<TablePlace> places = {{7, &gProperties, 10, "properties: 48 bytes to 40"},
                                          {9, &gClassMethods, 4, "methods: 24 bytes to 16"},
                                          {11, &gEventEntries, 0, "events: 16 bytes to 8"},
                                          {18, &gConstants, 3, "constants: 20 bytes to 12"},
                                          {21, &gSharedProperties, 10, "shared properties: 48 bytes to 40"},
                                          {23, &gSharedMethods, 4, "shared methods: 24 bytes to 16"}};
  FillDefinition(words, 29, 0xC000, places);
  const std::vector<uint32_t> eventWordOnes = {gEventEntries.words[1], gEventEntries.words[5], gEventEntries.words[9],
                                               gEventEntries.words[13]};
  HeapCallCounter counter;
  NarrowClassDefinition(reinterpret_cast<REALclassDefinition*>(words), 9);
  EXPECT_EQ(Sorted(counter.Stop().zeroFilledBlocks), Sorted({2 * 40, 3 * 16, 4 * 8, 5 * 12, 6 * 40, 7 * 16}))
      << "one zero-filled table of count times the narrow size each";

  EXPECT_EQ(words[0], 9u) << "the structure version";
  for (uint32_t word : {1u, 2u, 3u, 4u, 5u, 6u, 13u, 14u, 15u, 20u, 25u, 26u, 27u, 28u}) {
    EXPECT_EQ(words[word], 0xC000 + word) << "word " << word << " is copied";
  }
  EXPECT_EQ(words[16], 0u);
  EXPECT_EQ(words[17], 0u);
  ExpectNarrowedTables(words, places);
  const auto* events = reinterpret_cast<const uint32_t*>(static_cast<uintptr_t>(words[11]));
  ASSERT_NE(events, nullptr);
  for (uint32_t entry = 0; entry < 4; ++entry) {
    SCOPED_TRACE(entry);
    EXPECT_EQ(events[2 * entry], gEventEntries.words[4 * entry]) << "events: 16 bytes to 8";
    EXPECT_EQ(events[2 * entry + 1], eventWordOnes[entry]) << "the copy keeps word 1 as it was";
    EXPECT_EQ(gEventEntries.words[4 * entry + 1], Address(events + 2 * entry)) << "the wide entry points at its copy";
  }
}

TEST_F(TableNarrowingTest, AModuleWithEveryTableGetsTheVersion9LayoutWordForWord) {
  uint32_t* words = gEveryTableModule;
  const std::vector<TablePlace> places = {{2, &gModuleMethods, 4, "methods: 24 bytes to 16"},
                                          {4, &gModuleConstants, 3, "constants: 20 bytes to 12"},
                                          {6, &gModuleProperties, 10, "properties: 48 bytes to 40"},
                                          {8, &gStructures, 4, "structures: 24 bytes to 16"},
                                          {10, &gEnumerations, 5, "enumerations: 28 bytes to 20"}};
  FillDefinition(words, 24, 0xD000, places);
  HeapCallCounter counter;
  NarrowModuleDefinition(reinterpret_cast<REALmoduleDefinition*>(words), 9);
  EXPECT_EQ(Sorted(counter.Stop().zeroFilledBlocks), Sorted({3 * 16, 5 * 12, 2 * 40, 4 * 16, 6 * 20}));

  EXPECT_EQ(words[0], 9u);
  EXPECT_EQ(words[1], 0xD001u) << "the name";
  for (uint32_t word = 12; word < 24; ++word) EXPECT_EQ(words[word], 0xD000 + word) << "word " << word << " stays";
  ExpectNarrowedTables(words, places);
}

// A table whose count is 0 is not narrowed, wherever its pointer points: the narrow pointer is
// null and the count stays 0.
TEST_F(TableNarrowingTest, TablesOfNoEntriesBecomeNull) {
  for (uint32_t word = 0; word < 29; ++word) gZeroCountClass[word] = 0xE000 + word;
  for (uint32_t at : {7u, 9u, 11u, 18u, 21u, 23u}) gZeroCountClass[at + 1] = 0;
  for (uint32_t word = 0; word < 24; ++word) gZeroCountModule[word] = 0xF000 + word;
  for (uint32_t at : {2u, 4u, 6u, 8u, 10u}) gZeroCountModule[at + 1] = 0;
  HeapCallCounter counter;
  NarrowClassDefinition(reinterpret_cast<REALclassDefinition*>(gZeroCountClass), 9);
  NarrowModuleDefinition(reinterpret_cast<REALmoduleDefinition*>(gZeroCountModule), 9);
  EXPECT_TRUE(counter.Stop().zeroFilledBlocks.empty());
  for (uint32_t at : {7u, 9u, 11u, 18u, 21u, 23u}) {
    EXPECT_EQ(gZeroCountClass[at], 0u) << "class word " << at;
    EXPECT_EQ(gZeroCountClass[at + 1], 0u);
  }
  for (uint32_t at : {2u, 4u, 6u, 8u, 10u}) {
    EXPECT_EQ(gZeroCountModule[at], 0u) << "module word " << at;
    EXPECT_EQ(gZeroCountModule[at + 1], 0u);
  }
}

}  // namespace
