// CFDictionary: pairs enumerate in insertion order, SetValue replaces in place while AddValue
// keeps the old value, removal keeps every other lookup right, and the callbacks decide
// retaining and key equality (kCFType, copied string keys, none).
#include <string>
#include <utility>
#include <vector>

#include "corefoundation_books.h"

namespace kzr::cf::testing {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Capacity 0 sets no limit on the count. The type callbacks make the dictionary retain its keys
// and values and compare keys by value; the caller owns the result.
Owned<CFMutableDictionaryRef> NewTypeDictionary() {
  return Owned<CFMutableDictionaryRef>(
      CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
}

// The string pairs of `dictionary` in the order CFDictionaryApplyFunction gives them.
Pairs AppliedPairs(CFDictionaryRef dictionary) {
  Pairs pairs;
  // A lambda without captures converts to the C function pointer this call needs, so the vector
  // has to travel through the context argument.
  CFDictionaryApplyFunction(
      dictionary,
      [](const void* key, const void* value, void* context) {
        static_cast<Pairs*>(context)->emplace_back(Utf8Of(static_cast<CFStringRef>(key)),
                                                   Utf8Of(static_cast<CFStringRef>(value)));
      },
      &pairs);
  return pairs;
}

// Both temporary strings lose their owner at the end of the statement, so the pair survives only
// through the dictionary's own retains. Use this only with callbacks that retain keys and values.
void Put(CFMutableDictionaryRef dictionary, const char* key, const char* value) {
  CFDictionarySetValue(dictionary, MakeString(key).get(), MakeString(value).get());
}

TEST_F(CFTest, PairsEnumerateInInsertionOrderThroughBothCalls) {
  Owned<CFMutableDictionaryRef> dictionary = NewTypeDictionary();
  Pairs inserted;
  for (int i = 0; i < 500; ++i) {
    // 7919 and 500 share no factor, so the 500 keys are all different but out of numeric order:
    // key0, key419, key338 and so on. A repeated key would replace a value in place and leave
    // fewer pairs than `inserted` has.
    std::string key = "key" + std::to_string(i * 7919 % 500);
    inserted.emplace_back(key, "value" + std::to_string(i));
    Put(dictionary.get(), key.c_str(), inserted.back().second.c_str());
  }
  EXPECT_EQ(AppliedPairs(dictionary.get()), inserted);

  // The caller must size both arrays to the count. The pointers written into them are borrowed and
  // carry no retain, so they are not released here.
  std::vector<const void*> keys(inserted.size()), values(inserted.size());
  CFDictionaryGetKeysAndValues(dictionary.get(), keys.data(), values.data());
  for (size_t i = 0; i < inserted.size(); ++i) {
    EXPECT_EQ(Utf8Of(static_cast<CFStringRef>(keys[i])), inserted[i].first);
    EXPECT_EQ(Utf8Of(static_cast<CFStringRef>(values[i])), inserted[i].second);
  }
  // Either array may be left out when only the other is wanted.
  CFDictionaryGetKeysAndValues(dictionary.get(), nullptr, values.data());
  EXPECT_EQ(Utf8Of(static_cast<CFStringRef>(values[0])), inserted[0].second);
}

TEST_F(CFTest, SetValueReplacesInPlaceAndAddValueKeepsTheOldValue) {
  Owned<CFMutableDictionaryRef> dictionary = NewTypeDictionary();
  Put(dictionary.get(), "a", "1");
  Put(dictionary.get(), "b", "2");
  // Kept in an owner of its own so that its count can be read: one retain here and one in the
  // dictionary make 2.
  Owned<CFStringRef> replaced = MakeString("3");
  CFDictionarySetValue(dictionary.get(), MakeString("a").get(), replaced.get());
  EXPECT_EQ(CFGetRetainCount(replaced.get()), 2);
  // The key is already there, so the pair is ignored and both new strings are freed at the end of
  // the statement.
  CFDictionaryAddValue(dictionary.get(), MakeString("b").get(), MakeString("4").get());
  CFDictionaryAddValue(dictionary.get(), MakeString("c").get(), MakeString("5").get());
  EXPECT_EQ(AppliedPairs(dictionary.get()), (Pairs{{"a", "3"}, {"b", "2"}, {"c", "5"}}));
  // The values "1" and "4" must be gone by now; if either were still held, the count would be 8.
  EXPECT_EQ(ObjectsMade(), 7u) << "the dictionary, three keys, three values";
}

TEST_F(CFTest, RemovalKeepsEveryOtherLookupAndARemovedKeyComesBackLast) {
  Owned<CFMutableDictionaryRef> dictionary = NewTypeDictionary();
  for (int i = 0; i < 100; ++i) Put(dictionary.get(), std::to_string(i).c_str(), ("v" + std::to_string(i)).c_str());
  // Takes out 0, 3, 6 up to 99, which are 34 keys, and leaves 66.
  for (int i = 0; i < 100; i += 3)
    CFDictionaryRemoveValue(dictionary.get(), MakeString(std::to_string(i).c_str()).get());
  // Removing a key that is not there changes nothing and is no misuse, or TearDown would fail the
  // test.
  CFDictionaryRemoveValue(dictionary.get(), MakeString("absent").get());
  EXPECT_EQ(CFDictionaryGetCount(dictionary.get()), 66);
  for (int i = 0; i < 100; ++i) {
    auto value =
        static_cast<CFStringRef>(CFDictionaryGetValue(dictionary.get(), MakeString(std::to_string(i).c_str()).get()));
    if (i % 3 == 0) {
      EXPECT_EQ(value, nullptr) << i;
    } else {
      EXPECT_EQ(Utf8Of(value), "v" + std::to_string(i));
    }
  }
  // "0" was the first key inserted. Having been removed, it does not get its old place back, so
  // "1" now leads and "0" comes last.
  Put(dictionary.get(), "0", "again");
  EXPECT_EQ(AppliedPairs(dictionary.get()).front(), (std::pair<std::string, std::string>{"1", "v1"}));
  EXPECT_EQ(AppliedPairs(dictionary.get()).back(), (std::pair<std::string, std::string>{"0", "again"}));
  // The dictionary itself plus a key and a value for each of 67 pairs, the 66 left and the one put
  // back: 135 objects.
  EXPECT_EQ(ObjectsMade(), 1u + 2 * 67);
}

TEST_F(CFTest, CreateKeepsTheFirstValueOfAKeyGivenTwice) {
  // The third pair repeats the first key, so it is dropped as AddValue would drop it, and the
  // dictionary ends with two pairs.
  const void* keys[] = {CFSTR("k"), CFSTR("other"), CFSTR("k")};
  const void* values[] = {CFSTR("first"), CFSTR("x"), CFSTR("second")};
  Owned<CFDictionaryRef> dictionary(
      CFDictionaryCreate(nullptr, keys, values, 3, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
  EXPECT_EQ(AppliedPairs(dictionary.get()), (Pairs{{"k", "first"}, {"other", "x"}}));
}

TEST_F(CFTest, TypeCallbacksRetainAndCompareByValue) {
  Owned<CFStringRef> key = MakeString("key");
  Owned<CFNumberRef> value = MakeNumber(kCFNumberSInt32Type, 1);
  {
    // The inner scope destroys the dictionary before the last two checks, which see that it gave
    // back its retain on both key and value.
    Owned<CFMutableDictionaryRef> dictionary = NewTypeDictionary();
    CFDictionarySetValue(dictionary.get(), key.get(), value.get());
    EXPECT_EQ(CFGetRetainCount(key.get()), 2);
    EXPECT_EQ(CFGetRetainCount(value.get()), 2);
    // Looks up with another string object of the same text, so only a comparison by value can find
    // the pair.
    EXPECT_EQ(CFDictionaryGetValue(dictionary.get(), MakeString("key").get()), value.get());
    EXPECT_EQ(CFDictionaryGetValue(dictionary.get(), CFSTR("key")), value.get());
    const void* found = nullptr;
    EXPECT_TRUE(CFDictionaryGetValueIfPresent(dictionary.get(), CFSTR("key"), &found));
    EXPECT_EQ(found, value.get());
    // The out pointer may be null when only the presence of the key matters.
    EXPECT_TRUE(CFDictionaryGetValueIfPresent(dictionary.get(), CFSTR("key"), nullptr));
    EXPECT_FALSE(CFDictionaryGetValueIfPresent(dictionary.get(), CFSTR("nope"), &found));
    EXPECT_TRUE(CFDictionaryContainsKey(dictionary.get(), CFSTR("key")));
    EXPECT_FALSE(CFDictionaryContainsKey(dictionary.get(), CFSTR("nope")));
  }
  EXPECT_EQ(CFGetRetainCount(key.get()), 1);
  EXPECT_EQ(CFGetRetainCount(value.get()), 1);
}

TEST_F(CFTest, WithoutCallbacksNothingIsRetainedAndKeysCompareByIdentity) {
  Owned<CFStringRef> key = MakeString("key");
  Owned<CFStringRef> sameText = MakeString("key");
  int plainValue = 0;
  Owned<CFMutableDictionaryRef> dictionary(CFDictionaryCreateMutable(nullptr, 0, nullptr, nullptr));
  // The value is the address of a local int. That works only because without callbacks the
  // dictionary neither retains nor releases it.
  CFDictionarySetValue(dictionary.get(), key.get(), &plainValue);
  // The key 42 points to nothing, so hashing or comparing must not look behind it. The null value
  // is why the check below uses ContainsKey: GetValue would return null for a missing key as well.
  CFDictionarySetValue(dictionary.get(), reinterpret_cast<const void*>(42), nullptr);
  EXPECT_EQ(CFGetRetainCount(key.get()), 1);
  EXPECT_EQ(CFDictionaryGetValue(dictionary.get(), key.get()), &plainValue);
  EXPECT_EQ(CFDictionaryGetValue(dictionary.get(), sameText.get()), nullptr);
  EXPECT_TRUE(CFDictionaryContainsKey(dictionary.get(), reinterpret_cast<const void*>(42)));
}

TEST_F(CFTest, CopiedStringKeysAreImmutableCopies) {
  Owned<CFStringRef> immutableKey = MakeString("fixed");
  // The text is "e" followed by a combining acute accent, two UTF-16 units that normalization form
  // C joins into one.
  Owned<CFMutableStringRef> mutableKey(CFStringCreateMutableCopy(nullptr, 0, CFSTR("e\xCC\x81")));
  Owned<CFMutableDictionaryRef> dictionary(
      CFDictionaryCreateMutable(nullptr, 0, &kCFCopyStringDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
  CFDictionarySetValue(dictionary.get(), immutableKey.get(), kCFBooleanTrue);
  CFDictionarySetValue(dictionary.get(), mutableKey.get(), kCFBooleanFalse);
  // Copying an immutable string only adds a retain, so the count rises to 2 and the stored key is
  // the same object. The mutable string gets a real copy, and its own count stays 1.
  EXPECT_EQ(CFGetRetainCount(immutableKey.get()), 2);
  EXPECT_EQ(CFGetRetainCount(mutableKey.get()), 1);
  // Shortens the caller's string to one unit after insertion. A dictionary that had stored the
  // string itself would now hold a key with changed text.
  CFStringNormalize(mutableKey.get(), kCFStringNormalizationFormC);
  std::vector<const void*> keys(2);
  CFDictionaryGetKeysAndValues(dictionary.get(), keys.data(), nullptr);
  EXPECT_EQ(keys[0], immutableKey.get());
  EXPECT_EQ(CFStringGetLength(static_cast<CFStringRef>(keys[1])), 2) << "the stored key kept its text";
  EXPECT_EQ(CFDictionaryGetValue(dictionary.get(), CFSTR("e\xCC\x81")), kCFBooleanFalse);
}

TEST_F(CFTest, ACopyIsImmutableEqualInTheSameOrderAndIndependent) {
  Owned<CFMutableDictionaryRef> original = NewTypeDictionary();
  Put(original.get(), "z", "1");
  Put(original.get(), "a", "2");
  Owned<CFDictionaryRef> copy(CFDictionaryCreateCopy(nullptr, original.get()));
  Owned<CFMutableDictionaryRef> mutableCopy(CFDictionaryCreateMutableCopy(nullptr, 0, original.get()));
  EXPECT_TRUE(CFEqual(copy.get(), original.get()));
  EXPECT_EQ(AppliedPairs(copy.get()), (Pairs{{"z", "1"}, {"a", "2"}}));
  Put(mutableCopy.get(), "m", "3");
  EXPECT_EQ(CFDictionaryGetCount(original.get()), 2);
  EXPECT_FALSE(CFEqual(mutableCopy.get(), original.get()));

  CFDictionaryRemoveValue(const_cast<CFMutableDictionaryRef>(copy.get()), CFSTR("z"));
  EXPECT_EQ(CFDictionaryGetCount(copy.get()), 2);
  EXPECT_EQ(TakeMisuseReports().size(), 1u);
}

TEST_F(CFTest, DictionariesWithTheSamePairsInAnotherOrderAreEqual) {
  Owned<CFMutableDictionaryRef> first = NewTypeDictionary();
  Owned<CFMutableDictionaryRef> second = NewTypeDictionary();
  Put(first.get(), "a", "1");
  Put(first.get(), "b", "2");
  Put(second.get(), "b", "2");
  Put(second.get(), "a", "1");
  EXPECT_TRUE(CFEqual(first.get(), second.get()));
  // Equal objects must have equal hashes, so the hash of a dictionary must not depend on the order
  // of its pairs.
  EXPECT_EQ(CFHash(first.get()), CFHash(second.get()));
  // Changes one value and leaves keys and count as they are, so the comparison has to look at the
  // values too.
  Put(second.get(), "a", "other");
  EXPECT_FALSE(CFEqual(first.get(), second.get()));
}

TEST_F(CFTest, NoDictionaryIsMadeOfANegativeCountOrMissingArrays) {
  const void* keys[] = {CFSTR("k")};
  EXPECT_EQ(CFDictionaryCreate(nullptr, keys, keys, -1, nullptr, nullptr), nullptr);
  EXPECT_EQ(CFDictionaryCreate(nullptr, nullptr, keys, 1, nullptr, nullptr), nullptr);
  EXPECT_EQ(CFDictionaryCreate(nullptr, keys, nullptr, 1, nullptr, nullptr), nullptr);
  EXPECT_EQ(CFDictionaryCreateMutable(nullptr, -1, nullptr, nullptr), nullptr);
  // With a count of 0 the missing arrays are allowed, unlike the calls above with a count of 1.
  Owned<CFDictionaryRef> empty(CFDictionaryCreate(nullptr, nullptr, nullptr, 0, nullptr, nullptr));
  EXPECT_EQ(CFDictionaryCreateMutableCopy(nullptr, -1, empty.get()), nullptr);
  // The missing function does no harm, since an empty dictionary has no pair to call it with.
  CFDictionaryApplyFunction(empty.get(), nullptr, nullptr);
  EXPECT_EQ(CFDictionaryGetCount(empty.get()), 0);
}

}  // namespace
}  // namespace kzr::cf::testing
