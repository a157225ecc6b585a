// The host's exception classes, setting "Message" and "ErrorNumber" through the property
// entries, and "RuntimeRaiseException" recording what host code sees without keeping a lock.
#include "objects/object_books.h"
#include "plugin_side.h"
#include "strings/host_string.h"
#include "support/balanced_books.h"

namespace kzr::host {
namespace {

class HostExceptionTest : public BalancedBooksTest {
 protected:
  // Gives the bare object with its lock instead of an ObjectRef, so a test can choose the moment
  // at which the lock is given up; each object made here needs its own Unlock.
  REALobject NewInstance(const char* className) {
    return EntryAs<PluginNewInstanceProc>(host, "PluginNewInstance")(className);
  }
  // The answer is 1 when the property was set and 0 when the setter refused.
  uint32_t SetMessage(REALobject exception, const char* property, HostString* message) {
    return EntryAs<REALSetPropValueStringProc>(host, "REALSetPropValueString")(
        exception, property, reinterpret_cast<REALstring>(message));
  }
  void Raise(REALobject exception) { EntryAs<RuntimeRaiseExceptionProc>(host, "RuntimeRaiseException")(exception); }
  void Unlock(REALobject object) { EntryAs<REALUnlockObjectProc>(host, "REALUnlockObject")(object); }

  Host host{{.version = 2019.1, .loadPlugin = false}};
};

TEST_F(HostExceptionTest, EveryExceptionClassHasAMessageAndAnErrorNumber) {
  for (const char* name : {"OutOfBoundsException", "NilObjectException", "OutOfMemoryException",
                           "IllegalCastException", "RuntimeException"}) {
    ObjectRef exception = host.NewInstance(name);
    ASSERT_TRUE(exception) << name;
    // A new exception has a nil message, not an empty string, and the two stay distinct up to the
    // record of a raise.
    EXPECT_TRUE(host.GetProperty(exception, "Message").IsNil()) << name;
    EXPECT_EQ(host.GetProperty(exception, "ErrorNumber").integer(), 0) << name;
  }
}

TEST_F(HostExceptionTest, SettingTheMessageLocksTheNewStringAndUnlocksTheOld) {
  REALobject exception = NewInstance("NilObjectException");
  HostString* first = NewString("first", 5, kEncodingASCII);
  HostString* second = NewString("second", 6, kEncodingASCII);
  EXPECT_EQ(SetMessage(exception, "Message", first), 1u);
  // One lock is the test's own from NewString, the other belongs to the exception. Setting the
  // second message brings this one back to 1, so replacing a message neither leaks the old string
  // nor frees it under its holder.
  EXPECT_EQ(StringLockCount(first), 2);
  EXPECT_EQ(SetMessage(exception, "Message", second), 1u);
  EXPECT_EQ(StringLockCount(first), 1);
  EXPECT_EQ(StringLockCount(second), 2);
  Unlock(exception);
  EXPECT_EQ(StringLockCount(second), 1) << "the exception gives up its message when destroyed";
  UnlockString(first);
  UnlockString(second);
}

TEST_F(HostExceptionTest, BothIntegerSettersSetTheErrorNumber) {
  // Both entries take the same arguments, so one function type serves for either name.
  for (const char* entry : {"REALSetPropValueInteger", "REALSetPropValueInt"}) {
    REALobject exception = NewInstance("RuntimeException");
    EXPECT_EQ(EntryAs<REALSetPropValueIntegerProc>(host, entry)(exception, "ErrorNumber", -17), 1u) << entry;
    // The raise comes before the unlock because the object must still be alive to be read; the
    // record keeps its own copy of the number and can be checked after the object is gone.
    Raise(exception);
    Unlock(exception);
    // Taking the records also empties them, so the second turn of the loop again finds exactly
    // one.
    std::vector<RaisedException> raised = host.TakeExceptions();
    ASSERT_EQ(raised.size(), 1u) << entry;
    EXPECT_EQ(raised[0].errorNumber, -17) << entry;
  }
}

TEST_F(HostExceptionTest, ARaiseRecordsClassAndMessageAndKeepsNoLock) {
  const size_t liveBefore = LiveObjectCount();
  REALobject exception = NewInstance("OutOfBoundsException");
  HostString* message = NewString("Out of Bounds", 13, kEncodingASCII);
  SetMessage(exception, "Message", message);
  // From here on the exception's lock alone keeps the message alive, and the raise must still be
  // able to read it.
  UnlockString(message);
  Raise(exception);
  // The raise took no lock that it kept, so the one Unlock that follows destroys the exception and
  // the number of live objects returns to where it began.
  EXPECT_EQ(ObjectLockCount(AsHostObject(exception)), 1);
  Unlock(exception);
  EXPECT_EQ(LiveObjectCount(), liveBefore);
  REALobject bare = NewInstance("RuntimeException");
  Raise(bare);
  Unlock(bare);
  // Exceptions leaves the records in place, so they can be looked at repeatedly until
  // TakeExceptions clears them.
  ASSERT_EQ(host.Exceptions().size(), 2u);
  EXPECT_EQ(host.Exceptions()[0].className, "OutOfBoundsException");
  EXPECT_EQ(host.Exceptions()[0].message, "Out of Bounds");
  EXPECT_EQ(host.Exceptions()[1].className, "RuntimeException");
  EXPECT_EQ(host.Exceptions()[1].message, std::nullopt) << "a nil message is told apart from an empty one";
  host.TakeExceptions();
  EXPECT_TRUE(host.Exceptions().empty());
}

TEST_F(HostExceptionTest, SettersRefuseUnknownPropertiesWrongTypesAndNonObjects) {
  REALobject exception = NewInstance("RuntimeException");
  HostString* text = NewString("x", 1, kEncodingASCII);
  auto setInteger = EntryAs<REALSetPropValueIntegerProc>(host, "REALSetPropValueInteger");
  EXPECT_EQ(SetMessage(exception, "NoSuchProperty", text), 0u);
  // The property exists but holds an integer; the setter refuses instead of converting, just as
  // the integer setter does below for "Message".
  EXPECT_EQ(SetMessage(exception, "ErrorNumber", text), 0u);
  EXPECT_EQ(SetMessage(exception, nullptr, text), 0u);
  EXPECT_EQ(setInteger(exception, "Message", 3), 0u);
  // None of the refused calls kept a lock on the string.
  EXPECT_EQ(StringLockCount(text), 1);
  EXPECT_EQ(TakeHostMisuses(), (std::vector<std::string>{"REALSetPropValueString: (nil) is nil where it takes a property name"}))
      << "only the nil name is misuse";
  int notAnObject = 0;
  // The address of a local int stands in for an object here and for a string in the next call.
  // Each is refused and noted as a misuse, and the int must still be 0 afterwards, since nothing
  // may be written through such a pointer.
  EXPECT_EQ(setInteger(reinterpret_cast<REALobject>(&notAnObject), "ErrorNumber", 3), 0u);
  EXPECT_EQ(SetMessage(exception, "Message", reinterpret_cast<HostString*>(&notAnObject)), 0u);
  EXPECT_EQ(TakeHostMisuses().size(), 2u);
  EXPECT_EQ(notAnObject, 0);
  // Share adds a lock of its own and gives it up again, where Adopt would use up the lock that the
  // Unlock at the end still has to release.
  EXPECT_TRUE(host.GetProperty(ObjectRef::Share(AsHostObject(exception)), "Message").IsNil());
  UnlockString(text);
  Unlock(exception);
}

}  // namespace
}  // namespace kzr::host
