// Host arrays of object references: creation with upper bound + 1 nil slots, the insert, get
// and set procedures under both names of each pair, growth, the element table in word 7 below
// host version 2017.0 and the unreadable decoy there from 2017.0.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "arrays/object_array.h"
#include "objects/object_books.h"
#include "plugin_side.h"
#include "support/balanced_books.h"
#include "support/host_versions.h"

namespace kzr::host {
namespace {

// Whether `address` lies in a mapping of this process that cannot be read.
bool IsUnreadable(uint32_t address) {
  // Each line of the map starts with a range and its permissions, the end being exclusive. For a
  // line "f7d00000-f7d01000 ---p", the address f7d00000 gives true, since the first permission
  // letter is '-' instead of 'r', while f7d01000 is left to the lines after it. An address in no
  // mapping gives false, so a merely wild pointer does not pass for the decoy.
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    unsigned long start = 0, end = 0;
    // Four permission letters and the terminator, matching the width in "%4s".
    char permissions[5] = {};
    if (std::sscanf(line.c_str(), "%lx-%lx %4s", &start, &end, permissions) != 3) continue;
    if (address >= start && address < end) return permissions[0] == '-';
  }
  return false;
}

uint32_t Word7(REALarray array) {
  uint32_t word;
  // Copying the bytes out avoids reading the array through a pointer of an unrelated type.
  std::memcpy(&word, reinterpret_cast<char*>(array) + kHostStorageWordOffset, sizeof word);
  return word;
}

// Shared by the plain tests, which take the default version, and by ArrayWord7Test, which passes
// its parameter. Insert, Get and Set only fetch a procedure for the given array; the caller then
// calls that with the array once more, as in Get(array)(array, 0).
class ObjectArrayFixture : public BalancedBooksTest {
 protected:
  explicit ObjectArrayFixture(std::optional<double> version = 2019.1)
      : host({.version = version, .loadPlugin = false}) {}

  // A successful call hands the caller one lock on the array, which the test must give back with
  // Unlock; a refused one gives null.
  REALarray Create(int32_t elementType, int32_t upperBound) {
    return EntryAs<RuntimeArrayCreateSingleDimBoundedArrayProc>(host, "RuntimeArrayCreateSingleDimBoundedArray")(
        elementType, upperBound);
  }
  int32_t UBound(REALarray array) { return EntryAs<RuntimeUBoundProc>(host, "RuntimeUBound")(array); }
  ArrayInsertProc Insert(REALarray array) {
    return EntryAs<GetArrayInsertProc>(host, "PluginObjectArrayInsertProc")(array);
  }
  ArrayGetProc Get(REALarray array) { return EntryAs<GetArrayGetProc>(host, "PluginObjectArrayGetProc")(array); }
  ArraySetProc Set(REALarray array) { return EntryAs<GetArraySetProc>(host, "PluginObjectArraySetProc")(array); }
  void Unlock(REALobject object) { EntryAs<REALUnlockObjectProc>(host, "REALUnlockObject")(object); }
  REALobject NewElement() { return EntryAs<PluginNewInstanceProc>(host, "PluginNewInstance")("RuntimeException"); }

  // Appends a new element and gives up the caller's lock on it: the array holds the only one.
  REALobject Append(REALarray array) {
    REALobject element = NewElement();
    // The index just past the upper bound appends: an empty array has the bound -1, so its first
    // element goes to 0.
    Insert(array)(array, UBound(array) + 1, element);
    // This must follow the insert, which takes the array's own lock. Unlocking first would drop
    // the only lock and destroy the element. The pointer returned is therefore good only while the
    // array keeps the element.
    Unlock(element);
    return element;
  }

  Host host;
};

using ObjectArrayTest = ObjectArrayFixture;

TEST_F(ObjectArrayTest, ANewArrayHoldsUpperBoundPlusOneNilSlots) {
  // The bound -1 stands for an empty array, for which the slot loop does not run; the bound 4
  // gives five slots, 0 to 4.
  for (int32_t upperBound : {-1, 0, 4}) {
    REALarray array = Create(kObjectArrayElementType, upperBound);
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(UBound(array), upperBound);
    EXPECT_EQ(ObjectLockCount(AsHostObject(array)), 1);
    for (int32_t i = 0; i <= upperBound; ++i) EXPECT_EQ(Get(array)(array, i), nullptr);
    Unlock(array);
  }
}

TEST_F(ObjectArrayTest, OnlyObjectArraysOfASaneBoundAreMade) {
  // Refused in turn are a bound below that of an empty array, one far too large, and an element
  // type other than object references.
  EXPECT_EQ(Create(kObjectArrayElementType, -2), nullptr);
  EXPECT_EQ(Create(kObjectArrayElementType, 1 << 30), nullptr);
  EXPECT_EQ(Create(3, 0), nullptr);
}

TEST_F(ObjectArrayTest, InsertShiftsAndTakesALockOfItsOwn) {
  REALarray array = Create(kObjectArrayElementType, -1);
  REALobject last = Append(array);
  REALobject first = NewElement();
  // The earlier element moves from 0 to 1 here, and on to 2 when the middle one is inserted at 1.
  Insert(array)(array, 0, first);
  REALobject middle = NewElement();
  Insert(array)(array, 1, middle);
  // One lock is the test's from NewElement, the other the array's.
  EXPECT_EQ(ObjectLockCount(AsHostObject(middle)), 2);
  Unlock(first);
  Unlock(middle);
  ASSERT_EQ(UBound(array), 2);
  std::vector<ObjectRef> elements = host.ArrayElements(ObjectRef::Share(AsHostObject(array)));
  ASSERT_EQ(elements.size(), 3u);
  EXPECT_EQ(elements[0].get(), AsHostObject(first));
  EXPECT_EQ(elements[1].get(), AsHostObject(middle));
  EXPECT_EQ(elements[2].get(), AsHostObject(last));
  // These references hold locks of their own. Were they kept, the three elements would outlive the
  // array and the count below would drop by one instead of by four, the array and its elements.
  elements.clear();
  const size_t liveBefore = LiveObjectCount();
  Unlock(array);
  EXPECT_EQ(LiveObjectCount(), liveBefore - 4) << "the array unlocks its elements when destroyed";
}

TEST_F(ObjectArrayTest, GetHandsOutANewLockAndNilOutOfRange) {
  REALarray array = Create(kObjectArrayElementType, -1);
  REALobject element = Append(array);
  REALobject got = Get(array)(array, 0);
  EXPECT_EQ(got, element);
  EXPECT_EQ(ObjectLockCount(AsHostObject(element)), 2);
  Unlock(got);
  // With a single element the upper bound is 0, so 1 is the first index past the end.
  for (int32_t outside : {-1, 1, 0x7FFFFFFF}) EXPECT_EQ(Get(array)(array, outside), nullptr) << outside;
  Unlock(array);
}

TEST_F(ObjectArrayTest, SetLocksTheNewElementAndUnlocksTheOld) {
  REALarray array = Create(kObjectArrayElementType, 0);
  REALobject first = NewElement();
  // This procedure takes the element before the index, the reverse of the insert procedure's
  // order.
  Set(array)(array, first, 0);
  Unlock(first);
  EXPECT_EQ(ObjectLockCount(AsHostObject(first)), 1);
  REALobject second = NewElement();
  Set(array)(array, second, 0);
  EXPECT_FALSE(IsLiveObject(AsHostObject(first))) << "the array held the last lock on the old element";
  EXPECT_EQ(ObjectLockCount(AsHostObject(second)), 2);
  // Storing nil empties the slot and gives up the array's lock, which leaves only the test's.
  Set(array)(array, nullptr, 0);
  EXPECT_EQ(ObjectLockCount(AsHostObject(second)), 1);
  Unlock(second);
  Unlock(array);
}

TEST_F(ObjectArrayTest, BothNamesOfEachPairHandOutTheSameProcedure) {
  REALarray array = Create(kObjectArrayElementType, -1);
  const char* const kPairs[][2] = {
      {"PluginObjectArrayInsertProc", "RuntimeArrayDirectGetInsertProc"},
      {"PluginObjectArrayGetProc", "RuntimeArrayDirectGetGetProc"},
      {"PluginObjectArraySetProc", "RuntimeArrayDirectGetSetProc"},
  };
  for (const auto& pair : kPairs) {
    // The three pairs return procedures of different types, so each entry is called as returning a
    // plain pointer, which is enough to compare addresses.
    void* first = EntryAs<void* (*)(REALarray)>(host, pair[0])(array);
    void* second = EntryAs<void* (*)(REALarray)>(host, pair[1])(array);
    EXPECT_NE(first, nullptr) << pair[0];
    EXPECT_EQ(first, second) << pair[1];
  }
  Unlock(array);
}

TEST_F(ObjectArrayTest, OutOfRangeStoresAndNonArraysAreReported) {
  REALarray array = Create(kObjectArrayElementType, 0);
  REALobject notAnArray = NewElement();
  // The bound is 0, so an insert may go to 1 at most, and 2 would leave a gap. A store never grows
  // the array, so for it 1 is already outside.
  Insert(array)(array, 2, notAnArray);
  Set(array)(array, notAnArray, 1);
  Set(array)(array, notAnArray, -1);
  EXPECT_EQ(UBound(notAnArray), -1);
  EXPECT_EQ(Get(notAnArray), nullptr);
  EXPECT_EQ(UBound(reinterpret_cast<REALarray>(uintptr_t{16})), -1);
  // Three refused stores, two calls on an object that is no array, and one on an address that is
  // no object at all.
  EXPECT_EQ(TakeHostMisuses().size(), 6u);
  EXPECT_EQ(UBound(array), 0);
  // A refused store must not keep a lock on the element it was offered.
  EXPECT_EQ(ObjectLockCount(AsHostObject(notAnArray)), 1);
  Unlock(notAnArray);
  Unlock(array);
}

TEST_F(ObjectArrayTest, AHostOfShortArraysMakesEachWithFewerElementsThanAsked) {
  // The option belongs to a host of its own, so the entry is resolved from this one and the
  // fixture's helpers, which use the other host, are not used.
  Host shortArrays({.version = 2019.1, .arraysShortBy = 2, .loadPlugin = false});
  auto create = EntryAs<RuntimeArrayCreateSingleDimBoundedArrayProc>(shortArrays, "RuntimeArrayCreateSingleDimBoundedArray");
  // Two elements fewer than asked: the bound 4 becomes 2, which leaves three slots, and 1 becomes
  // -1, which leaves none. An empty array stays at -1 and does not fall below it.
  for (auto [asked, made] : {std::pair{4, 2}, {1, -1}, {-1, -1}}) {
    ObjectRef array = ObjectRef::Adopt(AsHostObject(create(kObjectArrayElementType, asked)));
    ASSERT_TRUE(array) << asked;
    EXPECT_EQ(shortArrays.ArrayElements(array).size(), static_cast<size_t>(made + 1)) << asked;
  }
  EXPECT_EQ(create(kObjectArrayElementType, -2), nullptr) << "a bound below -1 is still refused";
}

// Each slot of a new array holds an Integer Variant of its index that only the array locks; a
// store over it gives it back, and the array's end gives back the rest.
TEST_F(ObjectArrayTest, AHostOfFilledArraysPutsAnObjectOfItsOwnInEverySlot) {
  Host filled({.version = 2019.1, .arraysComeFilled = true, .loadPlugin = false});
  auto create = EntryAs<RuntimeArrayCreateSingleDimBoundedArrayProc>(filled, "RuntimeArrayCreateSingleDimBoundedArray");
  ObjectRef array = ObjectRef::Adopt(AsHostObject(create(kObjectArrayElementType, 2)));
  ASSERT_TRUE(array);
  std::vector<ObjectRef> slots = filled.ArrayElements(array);
  ASSERT_EQ(slots.size(), 3u);
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(filled.VariantValue(slots[i]).integer(), i);
    EXPECT_EQ(ObjectLockCount(slots[i].get()), 2) << "the array's and ours";
  }
  HostObject* first = slots[0].get();
  // The references must go before the store, so that the array holds the last lock on the filler.
  // The raw pointer is kept only to ask whether the object still lives.
  slots.clear();
  auto set = EntryAs<GetArraySetProc>(filled, "PluginObjectArraySetProc")(AsPluginObject(array.get()));
  set(AsPluginObject(array.get()), nullptr, 0);
  EXPECT_FALSE(IsLiveObject(first)) << "the store gave the filler back";
  ObjectRef empty = ObjectRef::Adopt(AsHostObject(create(kObjectArrayElementType, -1)));
  EXPECT_TRUE(filled.ArrayElements(empty).empty());
}

class ArrayWord7Test : public ObjectArrayFixture, public testing::WithParamInterface<HostVersion> {
 protected:
  ArrayWord7Test() : ObjectArrayFixture(GetParam().version) {}
};

TEST_P(ArrayWord7Test, Word7FollowsTheElementTableOnlyBelow2017) {
  const bool exposed = !GetParam().version || *GetParam().version < 2017.0;
  REALarray array = Create(kObjectArrayElementType, -1);
  std::vector<REALobject> appended;
  // So many appends make the table outgrow its first size, which shows whether word 7 keeps up
  // with it. The raw pointers stay good because the array holds a lock on each element.
  for (int i = 0; i < 1000; ++i) appended.push_back(Append(array));
  ASSERT_EQ(UBound(array), 999);
  if (exposed) {
    // Read only after the last append, because a growing table may move and leave an earlier copy
    // of the word stale.
    const auto* table = reinterpret_cast<const REALobject*>(static_cast<uintptr_t>(Word7(array)));
    ASSERT_NE(table, nullptr);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(table[i], appended[i]) << i;
  } else {
    EXPECT_EQ(Word7(array), ArrayDecoyAddress());
    EXPECT_TRUE(IsUnreadable(Word7(array)));
  }
  Unlock(array);
}

INSTANTIATE_TEST_SUITE_P(HostVersions, ArrayWord7Test, testing::ValuesIn(kHostVersions), HostVersionName);

}  // namespace
}  // namespace kzr::host
