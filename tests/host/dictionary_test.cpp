// The host's "Dictionary": its setter found by its declaration through "REALLoadObjectMethod" (each
// lookup counted on the Dictionary), pairs kept in the order of their first assignment with a
// lock of the Dictionary's own on each key and value, a nil key as a key of its own, a repeated
// key replacing the value in place, and what the setter refuses.
#include "plugin_side.h"
#include "strings/host_string.h"
#include "support/balanced_books.h"
#include "host_state.h"
#include "objects/object_books.h"

namespace kzr::host {
namespace {

// The underscore in "_value" is part of the parameter's name and parameter names count in the
// lookup, so this text cannot be tidied without losing the setter.
constexpr const char* kSetterDeclaration = "Value(key As Variant, Assigns _value As Variant)";
using Setter = void (*)(REALobject dictionary, REALobject key, REALobject value);

class DictionaryTest : public BalancedBooksTest {
 protected:
  Host host{{.version = 2019.1, .loadPlugin = false}};

  ObjectRef NewDictionary() { return host.NewInstance("Dictionary"); }
  // Looks the setter up anew at each call, and each lookup is counted on the object. Assign goes
  // through here as well, so its use raises MethodLookupCount too.
  Setter Load(const ObjectRef& object, const char* declaration = kSetterDeclaration) {
    return reinterpret_cast<Setter>(EntryAs<REALLoadObjectMethodProc>(host, "REALLoadObjectMethod")(
        AsPluginObject(object.get()), declaration));
  }
  ObjectRef Integer(int32_t value) {
    // Adopt takes over the lock that comes with the new Variant instead of adding one, so the
    // reference returned holds the single lock the tests below count from.
    return ObjectRef::Adopt(AsHostObject(EntryAs<IntegerToVariantProc>(host, "IntegerToVariant")(value)));
  }
  ObjectRef Text(const char* text) {
    HostString* string = NewString(text, static_cast<int32_t>(strlen(text)), kEncodingUTF8);
    auto* variant = EntryAs<StringToVariantProc>(host, "StringToVariant")(reinterpret_cast<REALstring>(string));
    // The test's own lock on the string is given up only after the Variant has been made from it,
    // because the entry needs a live string to read.
    UnlockString(string);
    return ObjectRef::Adopt(AsHostObject(variant));
  }
  // An empty reference passes a null pointer, which is how the tests assign a nil key or a nil
  // value.
  void Assign(const ObjectRef& dictionary, const ObjectRef& key, const ObjectRef& value) {
    Load(dictionary)(AsPluginObject(dictionary.get()), AsPluginObject(key.get()), AsPluginObject(value.get()));
  }
  // The pairs as "key=value" texts of their Integer and String Variants ("nil" for nil).
  std::vector<std::string> Pairs(const ObjectRef& dictionary) {
    std::vector<std::string> texts;
    for (const auto& [key, value] : host.DictionaryPairs(dictionary)) texts.push_back(Text(key) + "=" + Text(value));
    return texts;
  }
  // Reads a Variant back as text, the counterpart of the overload that makes one. Nil is answered
  // first because there is no Variant to ask for a value; whatever is not a string is read as an
  // integer, so it suits just the two kinds these tests store.
  std::string Text(const ObjectRef& variant) {
    if (!variant) return "nil";
    Value value = host.VariantValue(variant);
    return value.kind() == Value::Kind::kString ? value.text() : std::to_string(value.integer());
  }
};

TEST_F(DictionaryTest, TheSetterIsFoundByItsDeclarationAndEachLookupIsCounted) {
  ObjectRef dictionary = NewDictionary();
  ASSERT_TRUE(dictionary);
  Setter setter = Load(dictionary);
  EXPECT_NE(setter, nullptr);
  EXPECT_EQ(Load(dictionary, "value(KEY as variant,assigns _VALUE as VARIANT)"), setter) << "case and blanks do not count";
  EXPECT_EQ(Load(dictionary, "Value(k As Variant, Assigns v As Variant)"), nullptr) << "parameter names count";
  EXPECT_EQ(Load(dictionary, "Value(key As Variant, _value As Variant)"), nullptr) << "Assigns counts";
  EXPECT_EQ(Load(dictionary, "Value(key As Variant) As Variant"), nullptr);
  // Text that cannot be parsed gives nil like a declaration that matches nothing, and it is
  // counted as a lookup all the same.
  EXPECT_EQ(Load(dictionary, "not a declaration("), nullptr);
  // Two lookups that succeeded and four that found nothing make six.
  EXPECT_EQ(host.MethodLookupCount(dictionary), 6);
  EXPECT_EQ(host.MethodLookupCount(NewDictionary()), 0) << "counted on each Dictionary apart";
  EXPECT_EQ(Load(host.NewInstance("RuntimeException")), nullptr);
}

// A host that runs for long keeps the books of lookups as large as its live objects: those made
// on an object go with it.
TEST_F(DictionaryTest, TheLookupsOfADestroyedObjectAreForgotten) {
  ObjectRef kept = NewDictionary();
  Load(kept);
  // Each temporary Dictionary is destroyed at the end of its statement, and its entry in the books
  // must go at that moment; otherwise four entries would be left instead of one.
  for (int i = 0; i < 3; ++i) Load(NewDictionary());
  EXPECT_EQ(ActiveHostState()->methodLookups.size(), 1u);
  EXPECT_EQ(host.MethodLookupCount(kept), 1);
}

TEST_F(DictionaryTest, PairsKeepTheirOrderAndTheDictionaryLocksEachKeyAndValue) {
  ObjectRef dictionary = NewDictionary();
  ObjectRef one = Integer(1), b = Text("b");
  Assign(dictionary, Text("z"), one);
  Assign(dictionary, ObjectRef(), b);
  Assign(dictionary, Integer(3), ObjectRef());
  EXPECT_EQ(Pairs(dictionary), (std::vector<std::string>{"z=1", "nil=b", "3=nil"}));
  // One lock is held by the reference in this test and one by the Dictionary.
  EXPECT_EQ(ObjectLockCount(one.get()), 2);
  // Taken while the Dictionary is still alive, so that the difference after the reset covers the
  // Dictionary itself and what it alone kept alive.
  const size_t live = LiveObjectCount();
  dictionary.reset();
  EXPECT_EQ(LiveObjectCount(), live - 3) << "the Dictionary and its keys z and 3 went; 1 and b are still held here";
  EXPECT_EQ(ObjectLockCount(one.get()), 1);
}

TEST_F(DictionaryTest, ARepeatedKeyReplacesTheValueInPlaceAndKeepsTheFirstKey) {
  ObjectRef dictionary = NewDictionary();
  ObjectRef firstKey = Text("Name"), old = Integer(1);
  Assign(dictionary, firstKey, old);
  Assign(dictionary, Text("name"), Integer(2));
  Assign(dictionary, ObjectRef(), Integer(3));
  // A new Variant with an equal text hits the first pair, so keys are compared by content and not
  // by address. From Name=1, name=2, nil=3 this makes the first pair Name=4 without moving it, and
  // the next line turns nil=3 into nil=5.
  Assign(dictionary, Text("Name"), Integer(4));
  Assign(dictionary, ObjectRef(), Integer(5));
  EXPECT_EQ(Pairs(dictionary), (std::vector<std::string>{"Name=4", "name=2", "nil=5"})) << "case counts";
  // The stored key is still the object from the first assignment; the equal key that came later
  // replaced just the value.
  EXPECT_EQ(host.DictionaryPairs(dictionary)[0].first.get(), firstKey.get());
  EXPECT_EQ(ObjectLockCount(old.get()), 1) << "the replaced value was unlocked";
}

TEST_F(DictionaryTest, TheSetterRefusesWhatIsNoDictionaryOrNoObject) {
  ObjectRef dictionary = NewDictionary();
  Setter setter = Load(dictionary);
  ObjectRef key = Integer(1);
  int garbage = 0;
  // A Variant is a live host object but no Dictionary, and in the next call the Dictionary is
  // right but the key is the address of a local int. Each is noted as one misuse, stores nothing
  // and still counts as a call.
  setter(AsPluginObject(key.get()), AsPluginObject(key.get()), nullptr);
  setter(AsPluginObject(dictionary.get()), reinterpret_cast<REALobject>(&garbage), nullptr);
  EXPECT_EQ(TakeHostMisuses().size(), 2u);
  EXPECT_TRUE(host.DictionaryPairs(dictionary).empty());
  EXPECT_EQ(host.CallCount("Dictionary.Value"), 2);
  host.FailCall("Dictionary.Value", 1);
  Assign(dictionary, key, key);
  EXPECT_TRUE(host.DictionaryPairs(dictionary).empty()) << "a failed call stores nothing";
  // Host code that asks for the pairs of something else gets an exception, not an empty list.
  EXPECT_THROW(host.DictionaryPairs(key), std::invalid_argument);
}

TEST_F(DictionaryTest, AHostMayLackTheClassOrItsSetter) {
  Host withoutClass({.missingClasses = {"Dictionary"}, .loadPlugin = false});
  EXPECT_FALSE(withoutClass.NewInstance("Dictionary"));
  Host withoutSetter({.missingMethods = {"Dictionary.Value"}, .loadPlugin = false});
  ObjectRef dictionary = withoutSetter.NewInstance("Dictionary");
  EXPECT_EQ(EntryAs<REALLoadObjectMethodProc>(withoutSetter, "REALLoadObjectMethod")(AsPluginObject(dictionary.get()),
                                                                                      kSetterDeclaration),
            nullptr);
  // The lookup is counted even though this host has no such method to find.
  EXPECT_EQ(withoutSetter.MethodLookupCount(dictionary), 1);
}

}  // namespace
}  // namespace kzr::host
