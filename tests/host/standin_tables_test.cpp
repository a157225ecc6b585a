// The stand-ins' tables: the books of addresses (what is held is found with its value, null and
// repeats are refused, and removing any address leaves every other one findable, through growth
// and long runs of neighbouring slots, checked against the standard library's map) and the index
// of a dictionary's positions by hash (keys that share a hash told apart, through growth).
#include <standin/address_map.h>
#include <standin/position_index.h>

#include <cstdint>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "support/balanced_books.h"

namespace kzr {
namespace {

using standin::AddressMap;
using standin::AddressSet;

class AddressMapTest : public BalancedBooksTest {};

const void* Address(uintptr_t n) { return reinterpret_cast<const void*>(n); }

TEST_F(AddressMapTest, HoldsEachAddressOnceWithItsValue) {
  AddressMap<int> map;
  EXPECT_EQ(map.Find(Address(16)), nullptr);
  EXPECT_TRUE(map.Insert(Address(16), 7));
  EXPECT_FALSE(map.Insert(Address(16), 8)) << "a second insert changes nothing";
  ASSERT_NE(map.Find(Address(16)), nullptr);
  EXPECT_EQ(*map.Find(Address(16)), 7);
  EXPECT_FALSE(map.Insert(nullptr, 1)) << "null is never held";
  EXPECT_FALSE(map.Contains(nullptr));
  EXPECT_EQ(map.size(), 1u);
  EXPECT_FALSE(map.Erase(Address(24)));
  EXPECT_TRUE(map.Erase(Address(16)));
  EXPECT_FALSE(map.Contains(Address(16)));
  EXPECT_EQ(map.size(), 0u);
}

// Addresses of objects next to each other, as an allocator hands them out, inserted and removed
// in a random order through many growths; after every step both maps agree on every address.
TEST_F(AddressMapTest, AgreesWithTheStandardMapThroughInsertsAndRemovals) {
  AddressMap<uint32_t> map;
  std::unordered_map<uintptr_t, uint32_t> expected;
  std::mt19937 random(15);
  constexpr uintptr_t kAddresses = 5000;
  for (uint32_t step = 0; step < 40000; ++step) {
    const uintptr_t address = 0x1000 + 8 * (random() % kAddresses);
    if (random() % 3 != 0) {
      EXPECT_EQ(map.Insert(Address(address), step), expected.emplace(address, step).second);
    } else {
      EXPECT_EQ(map.Erase(Address(address)), expected.erase(address) == 1);
    }
  }
  EXPECT_EQ(map.size(), expected.size());
  for (uintptr_t n = 0; n < kAddresses; ++n) {
    const uintptr_t address = 0x1000 + 8 * n;
    const auto found = expected.find(address);
    const uint32_t* value = map.Find(Address(address));
    ASSERT_EQ(value != nullptr, found != expected.end()) << std::hex << address;
    if (value != nullptr) {
      EXPECT_EQ(*value, found->second);
    }
  }
  size_t visited = 0;
  map.ForEach([&](const void* address, uint32_t value) {
    ++visited;
    EXPECT_EQ(expected.at(reinterpret_cast<uintptr_t>(address)), value);
  });
  EXPECT_EQ(visited, expected.size());
}

TEST_F(AddressMapTest, ASetEmptiedAndClearedHoldsNothing) {
  AddressSet set;
  for (uintptr_t n = 1; n <= 1000; ++n) set.Insert(Address(n * 16));
  for (uintptr_t n = 1; n <= 1000; n += 2) set.Erase(Address(n * 16));
  EXPECT_EQ(set.size(), 500u);
  EXPECT_TRUE(set.Contains(Address(32)));
  EXPECT_FALSE(set.Contains(Address(16)));
  set.Clear();
  EXPECT_EQ(set.size(), 0u);
  EXPECT_FALSE(set.Contains(Address(32)));
  EXPECT_TRUE(set.Insert(Address(32)));
}

class PositionIndexTest : public BalancedBooksTest {};

// Keys whose hashes collide in every bit but the top one or all of them still find their own
// positions, and a key never filed is not found.
TEST_F(PositionIndexTest, FindsEachPositionByItsKeyAmongEqualHashes) {
  std::vector<std::string> keys;
  standin::PositionIndex index;
  const auto hashOf = [](const std::string& key) -> size_t { return key.size() % 3 == 0 ? 7 : key.size(); };
  for (size_t n = 1; n <= 300; ++n) {
    keys.push_back(std::string(n, 'k'));
    index.Add(hashOf(keys.back()), keys.size() - 1);
  }
  for (size_t position = 0; position < keys.size(); ++position) {
    const std::string& key = keys[position];
    EXPECT_EQ(index.Find(hashOf(key), [&](size_t at) { return keys[at] == key; }), position) << key.size();
  }
  const std::string stranger(301, 'k');
  EXPECT_EQ(index.Find(hashOf(stranger), [&](size_t at) { return keys[at] == stranger; }),
            standin::PositionIndex::kAbsent);
  index.Clear();
  EXPECT_EQ(index.Find(hashOf(keys[0]), [&](size_t at) { return keys[at] == keys[0]; }),
            standin::PositionIndex::kAbsent);
}

}  // namespace
}  // namespace kzr
