// Where instance data lies: each class a plug-in registers gets an offset of its own in word 4
// of its definition, never the 24 bytes of the header and never another class's; the words in
// between hold decoys, and a class that writes them (taking its data to start right after the
// header) is reported when its object is destroyed, as is one that writes past its data's end.
// The host's own classes keep theirs at 24.
#include <cstring>

#include "abi/object_layout.h"
#include "arrays/object_array.h"
#include "objects/object_books.h"
#include "plugin_side.h"
#include "support/balanced_books.h"

namespace kzr::host {
namespace {

REALclassDefinition gClasses[3];

// A member that takes its fields to start right after the header, whatever word 4 says.
void WriteAfterHeader(REALobject self) { reinterpret_cast<uint32_t*>(reinterpret_cast<char*>(self) + 24)[0] = 7; }

// A member that writes one byte past its class's 16 bytes of instance data.
void WritePastData(REALobject self) { InstanceData(reinterpret_cast<HostObject*>(self))[16] = 7; }

REALmethodDefinition gMethods[] = {
    {reinterpret_cast<void*>(&WriteAfterHeader), nullptr, "WriteAfterHeader", 4, {}},
    {reinterpret_cast<void*>(&WritePastData), nullptr, "WritePastData", 4, {}},
};

REALproperty gProperties[] = {
    {nullptr, "Second", "Integer", 6, reinterpret_cast<void*>(~uintptr_t{0}), reinterpret_cast<void*>(~uintptr_t{0}),
     4, {}},
};

class InstanceDataOffsetTest : public BalancedBooksTest {
 protected:
  void SetUp() override {
    BalancedBooksTest::SetUp();
    const char* const names[] = {"FirstKZR", "SecondKZR", "ThirdKZR"};
    for (size_t i = 0; i < 3; ++i) {
      gClasses[i] = REALclassDefinition{};
      gClasses[i].version = 13;
      gClasses[i].name = names[i];
      gClasses[i].dataSize = 16;
      gClasses[i].methods = gMethods;
      gClasses[i].methodCount = 2;
      gClasses[i].properties = gProperties;
      gClasses[i].propertyCount = 1;
      RegisterWithHost(host, &gClasses[i]);
    }
  }

  Host host{{.version = 2019.1, .siblings = SiblingClasses::kObjectOnly, .loadPlugin = false}};
};

uint32_t WordAt(const ObjectRef& object, size_t offset) {
  uint32_t word;
  std::memcpy(&word, reinterpret_cast<const char*>(object.get()) + offset, sizeof word);
  return word;
}

size_t DataOffsetOf(const ObjectRef& object) {
  return static_cast<size_t>(InstanceData(object.get()) - reinterpret_cast<char*>(object.get()));
}

TEST_F(InstanceDataOffsetTest, EachRegisteredClassHasAnOffsetOfItsOwnInWordFour) {
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(gClasses[i].name);
    EXPECT_NE(gClasses[i].dataOffset, kObjectHeaderSize);
    for (size_t j = 0; j < i; ++j) EXPECT_NE(gClasses[i].dataOffset, gClasses[j].dataOffset) << gClasses[j].name;
    ObjectRef object = host.NewInstance(gClasses[i].name);
    ASSERT_TRUE(object);
    EXPECT_EQ(DataOffsetOf(object), gClasses[i].dataOffset);
    for (size_t offset = kObjectHeaderSize; offset < gClasses[i].dataOffset; offset += 4) {
      EXPECT_EQ(WordAt(object, offset), kDecoyWord + (offset - kObjectHeaderSize) / 4) << "decoy at byte " << offset;
    }
    for (size_t offset = 0; offset < gClasses[i].dataSize; offset += 4) {
      EXPECT_EQ(WordAt(object, gClasses[i].dataOffset + offset), 0u) << "zero-filled data at byte " << offset;
    }
  }
}

TEST_F(InstanceDataOffsetTest, StandardAccessorsReadAndWriteAtTheClassOffset) {
  ObjectRef object = host.NewInstance("SecondKZR");
  host.SetProperty(object, "Second", Value::Integer(-5));
  EXPECT_EQ(WordAt(object, gClasses[1].dataOffset + 4), 0xFFFFFFFBu);
  EXPECT_EQ(host.GetProperty(object, "Second").integer(), -5);
  EXPECT_EQ(WordAt(object, kObjectHeaderSize + 4), kDecoyWord + 1) << "the decoys stay";
}

TEST_F(InstanceDataOffsetTest, WritingOutsideTheInstanceDataIsReportedAtDestruction) {
  const struct {
    const char* method;
    const char* report;
  } cases[] = {
      {"WriteAfterHeader", "had a word written between its header and its instance data"},
      {"WritePastData", "had a word written past its instance data"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.method);
    ObjectRef object = host.NewInstance("ThirdKZR");
    host.CallMethod(object, row.method);
    object.reset();
    std::vector<std::string> reports = TakeHostMisuses();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find(row.report), std::string::npos) << reports[0];
  }
}

TEST_F(InstanceDataOffsetTest, TheHostsOwnClassesKeepTheirDataRightAfterTheHeader) {
  ObjectRef array = ObjectRef::Adopt(NewObjectArray(kObjectElementType, 0));
  ObjectRef wrapper = host.NewInstance("CFObjectKZR");
  ObjectRef exception = host.NewInstance("OutOfBoundsException");
  for (const ObjectRef* object : {&array, &wrapper, &exception}) {
    ASSERT_TRUE(*object);
    EXPECT_EQ(DataOffsetOf(*object), kObjectHeaderSize) << host.ClassName(*object);
  }
  EXPECT_EQ(WordAt(wrapper, kWrapperTagOffset), kSiblingWrapperTag);
}

}  // namespace
}  // namespace kzr::host
