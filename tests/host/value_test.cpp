// Values and owned references of host code: nil from null references, locks taken by copies
// and given back by destruction, string text as stored and as UTF-8.
#include <variant>

#include "api/value.h"
#include "objects/object_books.h"
#include "plugin_side.h"
#include "strings/host_string.h"
#include "support/balanced_books.h"

namespace kzr::host {
namespace {

// Checks Value and the owning references against the lock counts and text that the host keeps.
// Each test gets its own Host, which loads no plug-in because the values are made directly by host
// code.
class ValueTest : public BalancedBooksTest {
 protected:
  Host host{{.version = 2019.1, .loadPlugin = false}};
};

TEST_F(ValueTest, NullReferencesGiveNil) {
  EXPECT_TRUE(Value::Object(ObjectRef()).IsNil());
  EXPECT_TRUE(Value::String(StringRef()).IsNil());
  EXPECT_EQ(Value().kind(), Value::Kind::kNil);
  // The accessors do not convert: asking for another kind throws, even for a real from an integer.
  EXPECT_THROW(Value().integer(), std::bad_variant_access);
  EXPECT_THROW(Value::Integer(1).real(), std::bad_variant_access);
}

// The object's count runs 1, then 2 with first, 4 with second and third, and 2 again after the
// block. Moving first hands its lock on, so the count stays 2 until moved is overwritten.
TEST_F(ValueTest, CopiesTakeALockAndDestructionGivesItBack) {
  ObjectRef object = host.NewInstance("RuntimeException");
  Value first = Value::Object(object);
  EXPECT_EQ(ObjectLockCount(object.get()), 2);
  {
    Value second = first;
    ObjectRef third = second.object();
    EXPECT_EQ(ObjectLockCount(object.get()), 4);
  }
  Value moved = std::move(first);
  EXPECT_EQ(ObjectLockCount(object.get()), 2);
  moved = Value::Integer(3);
  EXPECT_EQ(ObjectLockCount(object.get()), 1);
  HostObject* released = object.release();
  EXPECT_EQ(ObjectLockCount(released), 1) << "release hands the lock over";
  // After release nothing owns the last lock, so it is adopted again to be given back.
  ObjectRef::Adopt(released).reset();
  EXPECT_FALSE(IsLiveObject(released));
}

TEST_F(ValueTest, StringTextAsStoredAndAsUTF8) {
  const char16_t utf16[] = u"A\u00e9";
  // Lengths are in bytes: two UTF-16 units make 4. As UTF-8 the same text takes 3 bytes.
  Value wide = Value::String(StringRef::Adopt(NewString(utf16, 4, kEncodingUTF16)));
  EXPECT_EQ(wide.text(), std::string(reinterpret_cast<const char*>(utf16), 4));
  EXPECT_EQ(wide.utf8(), "A\xC3\xA9");
  EXPECT_EQ(Value::Text("caf\xC3\xA9").utf8(), "caf\xC3\xA9");
  // 0xC3 opens a two-byte character that never ends, so conversion throws while the stored byte
  // can still be read.
  Value broken = Value::String(StringRef::Adopt(NewString("\xC3", 1, kEncodingUTF8)));
  EXPECT_THROW(broken.utf8(), std::runtime_error);
  EXPECT_EQ(broken.text(), "\xC3");
}

}  // namespace
}  // namespace kzr::host
