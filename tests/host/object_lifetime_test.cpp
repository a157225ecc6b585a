// Object lifetime: zero-filled instance data with the constructor run at creation (by
// "PluginNewInstance" and by host code), the destructor at the last unlock, nil ignored,
// anything that is not a live object reported as misuse instead of touched, and addresses
// reused when a test asks for it.
#include <cstdlib>
#include <memory>

#include "objects/object_books.h"
#include "plugin_side.h"
#include "support/balanced_books.h"

namespace kzr::host {
namespace {

// Makes, locks and destroys instances through the host's entries and checks the outcome against
// the host's record of live objects. The constructor and destructor are plain functions that
// cannot reach the fixture, so they leave their traces in these globals, which SetUp resets for
// each test. SetUp also fills the definition afresh and registers it before any instance is made,
// since DataOf depends on the data offset that registration puts there.
REALclassDefinition gLifetimeClass;
int gConstructed = 0;
int gDestroyed = 0;
bool gConstructorSawZeroes = false;

unsigned char* DataOf(REALobject self) { return reinterpret_cast<unsigned char*>(self) + gLifetimeClass.dataOffset; }

void Construct(REALobject self) {
  ++gConstructed;
  gConstructorSawZeroes = true;
  // One byte that is not zero clears the flag for good within this call. The next construction
  // starts it again, so it tells of the latest instance only.
  for (uint32_t i = 0; i < gLifetimeClass.dataSize; ++i) gConstructorSawZeroes &= DataOf(self)[i] == 0;
  // Marks the data after the check, so a test can find the constructor's write. It also dirties
  // the block, so when an address is reused the next constructor sees zeroes only if the host
  // cleared it again.
  DataOf(self)[0] = 0x5A;
}

void Destroy(REALobject) { ++gDestroyed; }

class ObjectLifetimeTest : public BalancedBooksTest {
 protected:
  void SetUp() override {
    BalancedBooksTest::SetUp();
    gConstructed = gDestroyed = 0;
    gLifetimeClass = REALclassDefinition{};
    gLifetimeClass.version = 13;
    gLifetimeClass.name = "LifetimeKZR";
    gLifetimeClass.dataSize = 48;
    gLifetimeClass.constructor = &Construct;
    gLifetimeClass.destructor = &Destroy;
    RegisterWithHost(host, &gLifetimeClass);
  }

  REALobject NewInstance(const char* className) {
    return EntryAs<PluginNewInstanceProc>(host, "PluginNewInstance")(className);
  }
  void Lock(REALobject object) { EntryAs<REALLockObjectProc>(host, "REALLockObject")(object); }
  void Unlock(REALobject object) { EntryAs<REALUnlockObjectProc>(host, "REALUnlockObject")(object); }

  Host host{{.version = 2019.1, .loadPlugin = false}};
};

TEST_F(ObjectLifetimeTest, InstancesStartZeroFilledWithTheConstructorRun) {
  REALobject made = NewInstance("LifetimeKZR");
  // Host code must run the same constructor as the entry does. This reference unlocks itself,
  // while the raw handle above needs its own Unlock.
  ObjectRef byHostCode = host.NewInstance("LifetimeKZR");
  ASSERT_NE(made, nullptr);
  ASSERT_TRUE(byHostCode);
  EXPECT_EQ(gConstructed, 2);
  EXPECT_TRUE(gConstructorSawZeroes);
  EXPECT_EQ(DataOf(made)[0], 0x5A);
  EXPECT_EQ(InstanceData(AsHostObject(made)), reinterpret_cast<char*>(DataOf(made))) << "at the offset in word 4";
  EXPECT_EQ(ObjectLockCount(AsHostObject(made)), 1);
  Unlock(made);
}

TEST_F(ObjectLifetimeTest, TheDestructorRunsAtTheLastUnlock) {
  const size_t liveBefore = LiveObjectCount();
  REALobject object = NewInstance("LifetimeKZR");
  // Creation gives one lock and these two make three, so the first two unlocks leave one and only
  // the third destroys the object.
  Lock(object);
  Lock(object);
  Unlock(object);
  Unlock(object);
  EXPECT_EQ(gDestroyed, 0);
  EXPECT_EQ(LiveObjectCount(), liveBefore + 1);
  Unlock(object);
  EXPECT_EQ(gDestroyed, 1);
  EXPECT_EQ(LiveObjectCount(), liveBefore);
  EXPECT_FALSE(IsLiveObject(AsHostObject(object)));
}

TEST_F(ObjectLifetimeTest, NilIsIgnoredAndAnUnknownClassGivesNil) {
  Lock(nullptr);
  Unlock(nullptr);
  EXPECT_EQ(NewInstance("NoSuchClassKZR"), nullptr);
  EXPECT_TRUE(TakeHostMisuses().empty()) << "locks take nil; an unknown class is no misuse";
  EXPECT_EQ(NewInstance(nullptr), nullptr);
  EXPECT_EQ(TakeHostMisuses(), (std::vector<std::string>{"PluginNewInstance: (nil) is nil where it takes a class name"})) << "nil is misuse";

  // Host code gets an empty reference for a name that no class has.
  EXPECT_FALSE(host.NewInstance(""));
  EXPECT_EQ(gConstructed, 0);
}

TEST_F(ObjectLifetimeTest, AnArmedFaultFailsExactlyTheNthCall) {
  // Calls are counted from one: the first and third succeed and the second gives null, yet the
  // call count includes the failed one and comes to 3.
  host.FailCall("PluginNewInstance", 2);
  REALobject first = NewInstance("LifetimeKZR");
  REALobject second = NewInstance("LifetimeKZR");
  REALobject third = NewInstance("LifetimeKZR");
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(second, nullptr);
  EXPECT_NE(third, nullptr);
  EXPECT_EQ(host.CallCount("PluginNewInstance"), 3);
  EXPECT_EQ(host.InjectedFaultCount(), 1);
  Unlock(first);
  Unlock(third);
}

// Every kind of handle that is not a live object: lock and unlock leave it alone and report.
TEST_F(ObjectLifetimeTest, WhatIsNotALiveObjectIsReportedNeverTouched) {
  REALobject destroyed = NewInstance("LifetimeKZR");
  // Destroyed before the live one is made. The host keeps destroyed objects in quarantine for a
  // while, which is how it can tell this handle from an address it never handed out.
  Unlock(destroyed);
  REALobject live = NewInstance("LifetimeKZR");
  // Readable memory outside the host's books: being able to read an address must not be enough for
  // it to pass as an object.
  auto notAnObject = std::make_unique<uint32_t[]>(16);
  int onTheStack[8] = {};
  const struct {
    REALobject handle;
    const char* report;
  } kCases[] = {
      {destroyed, "is an object already destroyed"},
      {reinterpret_cast<REALobject>(notAnObject.get()), "is not a host object"},
      {reinterpret_cast<REALobject>(onTheStack), "is not a host object"},
      {reinterpret_cast<REALobject>(uintptr_t{1}), "is not a host object"},
      {reinterpret_cast<REALobject>(uintptr_t{0xFFFFFFF0}), "is not a host object"},
      {reinterpret_cast<REALobject>(reinterpret_cast<char*>(live) + 4), "is not a host object"},
      {reinterpret_cast<REALobject>(reinterpret_cast<char*>(live) + 16), "is not a host object"},
  };
  for (const auto& bad : kCases) {
    Lock(bad.handle);
    Unlock(bad.handle);
    std::vector<std::string> reports = TakeHostMisuses();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_NE(reports[0].find("REALLockObject"), std::string::npos) << reports[0];
    EXPECT_NE(reports[1].find("REALUnlockObject"), std::string::npos) << reports[1];
    EXPECT_NE(reports[1].find(bad.report), std::string::npos) << reports[1];
  }
  // Only the deliberate unlock at the start ran a destructor; the live object survived the handles
  // that point into its middle.
  EXPECT_EQ(gDestroyed, 1);
  EXPECT_EQ(notAnObject[0], 0u);
  Unlock(live);
}

TEST_F(ObjectLifetimeTest, ALoweredQuarantineFreesTheOldestDestroyedObjects) {
  REALobject older = NewInstance("LifetimeKZR");
  REALobject newer = NewInstance("LifetimeKZR");
  Unlock(older);
  Unlock(newer);
  // Only the newest destroyed object stays known. The older one is forgotten, so unlocking it is
  // reported as no host object, while the newer is still recognised as destroyed.
  SetObjectQuarantineLimit(1);
  Unlock(older);
  Unlock(newer);
  // The limit is not set on the fixture's host, so the test raises it again itself before it ends.
  SetObjectQuarantineLimit(100000);
  std::vector<std::string> reports = TakeHostMisuses();
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_NE(reports[0].find("is not a host object"), std::string::npos) << reports[0];
  EXPECT_NE(reports[1].find("is an object already destroyed"), std::string::npos) << reports[1];
}

TEST_F(ObjectLifetimeTest, WhileAddressesAreReusedANewObjectTakesTheBlockOfTheLastDestroyed) {
  SetObjectAddressReuse(true);
  REALobject first = NewInstance("LifetimeKZR");
  Unlock(first);
  // Made while the first block is free, to show that an object of another size does not take it
  // and that the block still waits for the next instance of the first class.
  REALobject other = NewInstance("RuntimeException");
  REALobject second = NewInstance("LifetimeKZR");
  EXPECT_EQ(second, first) << "the same size of block, whatever was made between";
  EXPECT_NE(other, first);
  EXPECT_TRUE(gConstructorSawZeroes);
  EXPECT_EQ(gConstructed, 2);
  Unlock(second);
  Unlock(other);
  SetObjectAddressReuse(false);
  REALobject third = NewInstance("LifetimeKZR");
  Unlock(third);
  // A deliberate second unlock: with reuse off, the destroyed object is quarantined and must be
  // recognised as such.
  Unlock(third);
  std::vector<std::string> reports = TakeHostMisuses();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("is an object already destroyed"), std::string::npos) << "quarantined again: " << reports[0];
}

}  // namespace
}  // namespace kzr::host
