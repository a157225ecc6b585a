// Variants from the five entries (with "Int32ToVariant" beside "IntegerToVariant"): the kind and
// value host code reads back, a String Variant's own lock on its string, and the misuse of
// handing "StringToVariant" something that is no string.
#include <cmath>

#include "plugin_side.h"
#include "strings/host_string.h"
#include "support/balanced_books.h"

namespace kzr::host {
namespace {

// Calls the Variant entries as a plug-in would, by name and through a typed function pointer, then
// reads the result back with the host's VariantValue. Read does this for the scalar entries. The
// string tests make the call themselves, because they follow lock counts or expect a null result.
class VariantTest : public BalancedBooksTest {
 protected:
  Host host{{.version = 2019.1, .loadPlugin = false}};

  // Proc must match the named entry's signature, as the name alone cannot check it. Adopt takes
  // over the lock that comes with the result. A null result fails the test and gives nil, since
  // VariantValue throws on an empty reference.
  template <typename Proc, typename Argument>
  Value Read(const char* entry, Argument argument) {
    ObjectRef variant = ObjectRef::Adopt(AsHostObject(EntryAs<Proc>(host, entry)(argument)));
    EXPECT_TRUE(variant) << entry;
    return variant ? host.VariantValue(variant) : Value();
  }
};

TEST_F(VariantTest, EachScalarEntryKeepsItsKindAndValue) {
  Value integer = Read<IntegerToVariantProc>("IntegerToVariant", -7);
  ASSERT_EQ(integer.kind(), Value::Kind::kInteger);
  EXPECT_EQ(integer.integer(), -7);
  // This entry shares the signature of IntegerToVariant and gives the same kind, kInteger, not
  // kInt64.
  Value int32 = Read<IntegerToVariantProc>("Int32ToVariant", INT32_MIN);
  ASSERT_EQ(int32.kind(), Value::Kind::kInteger);
  EXPECT_EQ(int32.integer(), INT32_MIN);
  // Below the 32-bit minimum of -2147483648, so a value cut to 32 bits would show.
  Value int64 = Read<Int64ToVariantProc>("Int64ToVariant", int64_t{-5000000000});
  ASSERT_EQ(int64.kind(), Value::Kind::kInt64);
  EXPECT_EQ(int64.int64(), -5000000000);
  Value real = Read<DoubleToVariantProc>("DoubleToVariant", -0.25);
  ASSERT_EQ(real.kind(), Value::Kind::kDouble);
  EXPECT_EQ(real.real(), -0.25);
  // NaN is not equal even to itself, so it is tested with isnan.
  EXPECT_TRUE(std::isnan(Read<DoubleToVariantProc>("DoubleToVariant", std::nan("")).real()));
  // The lowest bit of 2 is 0, so looking at that bit alone would wrongly give false.
  EXPECT_TRUE(Read<BooleanToVariantProc>("BooleanToVariant", 2u).boolean()) << "any value but 0 is true";
  EXPECT_FALSE(Read<BooleanToVariantProc>("BooleanToVariant", 0u).boolean());
}

TEST_F(VariantTest, AStringVariantHoldsALockOfItsOwnOnTheString) {
  HostString* string = NewString("caf\xC3\xA9", 5, kEncodingUTF8);
  auto* variant = AsHostObject(EntryAs<StringToVariantProc>(host, "StringToVariant")(reinterpret_cast<REALstring>(string)));
  ASSERT_NE(variant, nullptr);
  EXPECT_EQ(StringLockCount(string), 2);
  // Gives up the creation lock, so from here the Variant alone keeps the string alive.
  UnlockString(string);
  ObjectRef held = ObjectRef::Adopt(variant);
  Value value = host.VariantValue(held);
  ASSERT_EQ(value.kind(), Value::Kind::kString);
  // The same pointer comes back: the Variant refers to the string and does not copy it.
  EXPECT_EQ(value.string().get(), string);
  EXPECT_EQ(value.utf8(), "caf\xC3\xA9");
  // The value read holds a lock too. It must go first, or the string would outlive the Variant and
  // the last check would fail.
  value = Value();
  held.reset();
  EXPECT_FALSE(IsLiveString(string)) << "the Variant gave up its lock when destroyed";
}

TEST_F(VariantTest, SomethingThatIsNoStringGivesNilAndIsReported) {
  int notAString = 0;
  EXPECT_EQ(EntryAs<StringToVariantProc>(host, "StringToVariant")(reinterpret_cast<REALstring>(&notAString)), nullptr);
  // This misuse lands in the host's list of reports, which is separate from TakeStringMisuses.
  EXPECT_EQ(TakeHostMisuses().size(), 1u);
}

// An object of another class and an empty reference both throw; neither is read as nil.
TEST_F(VariantTest, OnlyAVariantHasAVariantValue) {
  ObjectRef exception = host.NewInstance("RuntimeException");
  EXPECT_THROW(host.VariantValue(exception), std::invalid_argument);
  EXPECT_THROW(host.VariantValue(ObjectRef()), std::invalid_argument);
}

TEST_F(VariantTest, AHostLacksTheEntriesItsConfigurationNames) {
  Host lacking({.missingEntries = {"IntegerToVariant", "BooleanToVariant"}, .loadPlugin = false});
  EXPECT_EQ(lacking.Resolve("IntegerToVariant"), nullptr);
  EXPECT_EQ(lacking.Resolve("BooleanToVariant"), nullptr);
  // Names are withheld one by one, so the near twin of a missing entry still resolves.
  EXPECT_NE(lacking.Resolve("Int32ToVariant"), nullptr);
}

}  // namespace
}  // namespace kzr::host
