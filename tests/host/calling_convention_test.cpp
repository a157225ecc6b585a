// Calling members by declaration with the i386 C calling convention: arguments of every type
// turned into words (two for Int64 and Double), the instance first for class members, and the
// result read from eax, edx:eax or st(0) as the declared type says.
#include <cmath>
#include <cstring>
#include <sstream>

#include "abi/object_layout.h"
#include "objects/object_books.h"
#include "plugin_side.h"
#include "strings/host_string.h"
#include "support/balanced_books.h"

namespace kzr::host {
namespace {

// Plays both sides of a plug-in call: small C++ functions act as plug-in members, definition
// tables declare them, and a Host calls them by name. SetUp registers the class and the module,
// which must happen before a test asks for an instance or makes a call. gShapesClass is shared
// state: the host writes dataOffset into it, and Slot reads that offset to find the instance data.
// The parameterized cases compare results as text through Describe; the other tests cover instance
// data, locks, module calls and refused calls.
REALclassDefinition gShapesClass;

// Valid only once registration has written dataOffset; until then the offset is zero and the
// pointer would name the start of the object itself. The word returned is the first of the
// instance's 16 data bytes.
int32_t* Slot(REALobject self) {
  return reinterpret_cast<int32_t*>(reinterpret_cast<char*>(self) + gShapesClass.dataOffset);
}

int32_t Add(REALobject, int32_t a, int32_t b) { return a + b; }
int64_t Twice(REALobject, int64_t value) { return value * 2; }
double Scale(REALobject, double value, int32_t factor) { return value * factor; }
float Halve(REALobject, float value) { return value / 2; }
bool IsNegative(REALobject, int32_t value) { return value < 0; }
int32_t CountTrue(REALobject, bool a, bool b, bool c) { return a + b + c; }
void Store(REALobject self, int32_t value) { *Slot(self) = value; }
int32_t Stored(REALobject self) { return *Slot(self); }
int32_t StoredPlus(REALobject self, int32_t parameter) { return *Slot(self) + parameter; }
// Each returns its argument with a lock of its own, as a plug-in hands over a result.
REALobject Self(REALobject self) {
  // The function is handed no Host, so it looks the entry up in the active one. Without this lock
  // the result and the caller's reference would share a single lock, and releasing both would
  // unlock the object once too often.
  EntryAs<REALLockObjectProc>(*Host::Active(), "REALLockObject")(self);
  return self;
}
REALstring Echo(REALobject, REALstring text) {
  EntryAs<REALLockStringProc>(*Host::Active(), "REALLockString")(text);
  return text;
}
// There is no REALobject parameter because a module has no instance. The arguments fill 2 + 2 + 1
// + 1 = 6 words, so an extra word in front would shift all of them.
double Mixed(int64_t a, double b, bool c, int32_t d) { return static_cast<double>(a) + b + (c ? 1 : 0) + d; }

// The cast to void* drops the C++ signature, so the host has only the declaration text to go by.
// Text and function must agree in parameter order, widths and result; a mismatch would compile and
// then misread the words.
REALmethodDefinition gShapesMethods[] = {
    {reinterpret_cast<void*>(&Add), nullptr, "Add(a as Integer, b as Integer) as Integer", 4, {}},
    {reinterpret_cast<void*>(&Twice), nullptr, "Twice(value as Int64) as Int64", 4, {}},
    {reinterpret_cast<void*>(&Scale), nullptr, "Scale(value as Double, factor as Integer) as Double", 4, {}},
    {reinterpret_cast<void*>(&Halve), nullptr, "Halve(value as Single) as Single", 4, {}},
    {reinterpret_cast<void*>(&IsNegative), nullptr, "IsNegative(value as Integer) as Boolean", 4, {}},
    {reinterpret_cast<void*>(&CountTrue), nullptr, "CountTrue(a as Boolean, b as Boolean, c as Boolean) as Integer", 4, {}},
    {reinterpret_cast<void*>(&Store), nullptr, "Store(value as Integer)", 4, {}},
    {reinterpret_cast<void*>(&Stored), nullptr, "Stored as Integer", 4, {}},
    {reinterpret_cast<void*>(&Self), nullptr, "Self as ShapesKZR", 4, {}},
    {reinterpret_cast<void*>(&Echo), nullptr, "Echo(text as String) as String", 4, {}},
};

// Raw has no functions: both pointers have all bits set, and its parameter 0 picks the same word
// that Slot returns. Plus has a getter but no setter; its parameter 100 is passed to StoredPlus,
// which makes 141 of a stored 41.
REALproperty gShapesProperties[] = {
    {nullptr, "Raw", "Integer", 6, reinterpret_cast<void*>(~uintptr_t{0}), reinterpret_cast<void*>(~uintptr_t{0}), 0, {}},
    {nullptr, "Plus", "Integer", 6, reinterpret_cast<void*>(&StoredPlus), nullptr, 100, {}},
};

REALmethodDefinition gShapesModuleMethods[] = {
    {reinterpret_cast<void*>(&Mixed), nullptr, "Mixed(a as Int64, b as Double, c as Boolean, d as Integer) as Double", 0, {}},
};

// The value as a test expects to read it: "<kind> <value>".
std::string Describe(const Value& value) {
  std::ostringstream out;
  // The space is written whatever the kind, so a nil result reads "nil " with a trailing space, as
  // the Store case expects.
  out << KindName(value.kind()) << " ";
  switch (value.kind()) {
    case Value::Kind::kInteger: out << value.integer(); break;
    case Value::Kind::kInt64: out << value.int64(); break;
    case Value::Kind::kDouble: out << value.real(); break;
    case Value::Kind::kBoolean: out << (value.boolean() ? "true" : "false"); break;
    default: break;
  }
  return out.str();
}

// The expected text comes from Describe, so a case checks the kind of the result as well as its
// value.
struct ShapeCase {
  const char* member;
  std::vector<Value> arguments;
  const char* expected;
};

void PrintTo(const ShapeCase& c, std::ostream* out) { *out << c.member << " giving " << c.expected; }

class CallingConventionTest : public BalancedBooksTest, public testing::WithParamInterface<ShapeCase> {
 protected:
  void SetUp() override {
    BalancedBooksTest::SetUp();
    // The definition is global and the host writes into it, so it is blanked for each test;
    // otherwise the offset from an earlier host would still be there.
    gShapesClass = REALclassDefinition{};
    gShapesClass.version = 13;
    gShapesClass.name = "ShapesKZR";
    gShapesClass.dataSize = 16;
    gShapesClass.methods = gShapesMethods;
    // Computed from the table, so a new row is registered without further change. The module's
    // count below is a plain 1 and must be raised by hand when its table grows.
    gShapesClass.methodCount = sizeof gShapesMethods / sizeof gShapesMethods[0];
    gShapesClass.properties = gShapesProperties;
    gShapesClass.propertyCount = sizeof gShapesProperties / sizeof gShapesProperties[0];
    RegisterWithHost(host, &gShapesClass);
    module = REALmoduleDefinition{};
    module.version = 13;
    module.name = "ShapesModuleKZR";
    module.methods = gShapesModuleMethods;
    module.methodCount = 1;
    RegisterWithHost(host, &module);
  }

  Host host{{.version = 2019.1, .loadPlugin = false}};
  REALmoduleDefinition module;
};

TEST_P(CallingConventionTest, ResultComesBackInTheRegisterItsTypeNames) {
  ObjectRef shapes = host.NewInstance("ShapesKZR");
  ASSERT_TRUE(shapes);
  EXPECT_EQ(Describe(host.CallMethod(shapes, GetParam().member, GetParam().arguments)), GetParam().expected);
}

// The values make misplaced words visible. 0x100000003 is the words 3 and 1, doubled to 6 and 2,
// or 8589934598; a lost high word would give 6. Scale's Double fills two words before the factor:
// 1.25 * -4 = -5. Halve gets a Double for a Single parameter, so the host must narrow it to one
// word. A bool result defines only the low byte of eax, and 0x7FFFFF00, with its upper bytes set,
// must still give false.
INSTANTIATE_TEST_SUITE_P(
    EveryShape, CallingConventionTest,
    testing::Values(
        ShapeCase{"Add", {Value::Integer(-7), Value::Integer(3)}, "Integer -4"},
        ShapeCase{"Twice", {Value::Int64(0x100000003LL)}, "Int64 8589934598"},
        ShapeCase{"Twice", {Value::Int64(-0x7FFFFFFF00LL)}, "Int64 -1099511627264"},
        ShapeCase{"Scale", {Value::Double(1.25), Value::Integer(-4)}, "Double -5"},
        ShapeCase{"Halve", {Value::Double(5.0)}, "Double 2.5"},
        ShapeCase{"IsNegative", {Value::Integer(-1)}, "Boolean true"},
        ShapeCase{"IsNegative", {Value::Integer(0x7FFFFF00)}, "Boolean false"},
        ShapeCase{"CountTrue", {Value::Boolean(true), Value::Boolean(false), Value::Boolean(true)}, "Integer 2"},
        ShapeCase{"Store", {Value::Integer(5)}, "nil "}));

TEST_F(CallingConventionTest, TheInstanceComesFirstAndItsDataAtTheOffsetTheHostWrote) {
  EXPECT_EQ(gShapesClass.dataOffset, PluginClassDataOffset(0)) << "the first class this host registered";
  ObjectRef shapes = host.NewInstance("ShapesKZR");
  EXPECT_EQ(host.CallMethod(shapes, "Stored").integer(), 0) << "instance data starts zero-filled";
  // Member names are matched without regard to case, here and with "STORED" below.
  host.CallMethod(shapes, "store", {Value::Integer(41)});
  EXPECT_EQ(host.CallMethod(shapes, "STORED").integer(), 41);
  EXPECT_EQ(host.GetProperty(shapes, "Raw").integer(), 41) << "a getter of -1 reads the word at the parameter";
  EXPECT_EQ(host.GetProperty(shapes, "Plus").integer(), 141) << "a getter takes (instance, parameter)";
  host.SetProperty(shapes, "Raw", Value::Integer(-2));
  EXPECT_EQ(host.CallMethod(shapes, "Stored").integer(), -2) << "a setter of -1 writes the word";
}

TEST_F(CallingConventionTest, ObjectAndStringResultsCarryALockThatHostCodeNowOwns) {
  ObjectRef shapes = host.NewInstance("ShapesKZR");
  Value text = Value::Text("abc");
  {
    // The inner block destroys self and echo before the last two checks, so the counts fall from 2
    // to 1. If the host added a lock instead of taking over the one the result carries, the counts
    // would be 3 here and 2 afterwards.
    Value self = host.CallMethod(shapes, "Self");
    Value echo = host.CallMethod(shapes, "Echo", {text});
    EXPECT_EQ(self.object().get(), shapes.get());
    EXPECT_EQ(ObjectLockCount(shapes.get()), 2);
    EXPECT_EQ(echo.string().get(), text.string().get());
    EXPECT_EQ(echo.text(), "abc");
    EXPECT_EQ(StringLockCount(text.string().get()), 2);
  }
  EXPECT_EQ(ObjectLockCount(shapes.get()), 1);
  EXPECT_EQ(StringLockCount(text.string().get()), 1);
}

TEST_F(CallingConventionTest, ModuleMethodsTakeOnlyTheirParameters) {
  Value sum = host.CallModule("ShapesModuleKZR", "Mixed",
                              {Value::Int64(1LL << 40), Value::Double(0.5), Value::Boolean(true), Value::Integer(-3)});
  // 2^40 + 0.5 + 1 - 3 = 2^40 - 1.5. The Int64 has a low word of 0 and a high word of 256, so
  // dropping or swapping its words would change the sum.
  EXPECT_DOUBLE_EQ(sum.real(), std::ldexp(1.0, 40) - 1.5);
}

TEST_F(CallingConventionTest, CallsThatDoNotMatchTheDeclarationAreRefused) {
  ObjectRef shapes = host.NewInstance("ShapesKZR");
  // The refusals in order: one argument too few, a String where an Integer is declared, a name not
  // in the table, a module that was not registered, and an empty instance.
  EXPECT_THROW(host.CallMethod(shapes, "Add", {Value::Integer(1)}), std::invalid_argument);
  EXPECT_THROW(host.CallMethod(shapes, "Add", {Value::Text("1"), Value::Integer(2)}), std::invalid_argument);
  EXPECT_THROW(host.CallMethod(shapes, "Subtract", {}), std::invalid_argument);
  EXPECT_THROW(host.CallModule("NoSuchModuleKZR", "Mixed"), std::invalid_argument);
  EXPECT_THROW(host.CallMethod(ObjectRef(), "Stored"), std::invalid_argument);
}

}  // namespace
}  // namespace kzr::host
