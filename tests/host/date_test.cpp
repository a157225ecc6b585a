// The host's "Date": a new one holds the stand-in's fixed now, its constructor (found through
// "REALLoadObjectMethod" by its declaration with default values) sets all six fields, and the
// integer property setters set one each, every call recorded in order.
#include "plugin_side.h"
#include "support/balanced_books.h"

namespace kzr::host {
namespace {

// The default values belong to the declaration just as names and types do: "Year" has none and
// must be given, the other five fall back to 1, 1, 0, 0 and 0. SameDeclaration tells declarations
// apart by them, so a changed default here would name another method.
constexpr const char* kConstructorDeclaration =
    "Constructor(Year as Integer, Month as Integer = 1, Day as Integer = 1, hour as Integer = 0, "
    "minute as Integer = 0, second as Integer = 0)";
using Constructor = void (*)(REALobject date, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t);

class DateTest : public BalancedBooksTest {
 protected:
  Host host{{.version = 2019.1, .loadPlugin = false}};

  // Reads in the order in which the constructor takes its parameters, so the result can be
  // compared directly with a list of constructor arguments.
  std::vector<int32_t> Fields(const ObjectRef& date) {
    std::vector<int32_t> fields;
    for (const char* name : {"Year", "Month", "Day", "Hour", "Minute", "Second"}) {
      fields.push_back(host.GetProperty(date, name).integer());
    }
    return fields;
  }
  // Takes the host as a parameter because one test looks the method up on a host other than the
  // fixture's. The cast holds as long as Constructor takes the object and then one int32_t for
  // each declared Integer; called through the pointer, no default is filled in, so all six must be
  // passed.
  Constructor Load(const Host& on, const ObjectRef& date) {
    return reinterpret_cast<Constructor>(
        EntryAs<REALLoadObjectMethodProc>(on, "REALLoadObjectMethod")(AsPluginObject(date.get()), kConstructorDeclaration));
  }
};

TEST_F(DateTest, ANewDateHoldsTheFixedNowAndTheConstructorSetsEveryField) {
  ObjectRef date = host.NewInstance("Date");
  ASSERT_TRUE(date);
  EXPECT_EQ(Fields(date), (std::vector<int32_t>{2020, 1, 31, 12, 34, 56}));
  Constructor constructor = Load(host, date);
  ASSERT_NE(constructor, nullptr);
  constructor(AsPluginObject(date.get()), 1899, 12, 31, 23, 59, 58);
  EXPECT_EQ(Fields(date), (std::vector<int32_t>{1899, 12, 31, 23, 59, 58}));
  // The lookup in Load does not count as a call, which leaves the one made through the pointer.
  EXPECT_EQ(host.CallCount("Date.Constructor"), 1);
}

TEST_F(DateTest, EachIntegerSetterSetsItsFieldAndIsRecordedOnlyOnceAskedFor) {
  ObjectRef date = host.NewInstance("Date");
  auto set = EntryAs<REALSetPropValueIntegerProc>(host, "REALSetPropValueInteger");
  // Sets the day before recording is asked for: the field changes to 30, yet the call shows up in
  // no record.
  EXPECT_EQ(set(AsPluginObject(date.get()), "Day", 30), 1u);
  EXPECT_TRUE(host.SetterCalls().empty()) << "the record grows only while host code asks for it";
  host.RecordSetterCalls();
  EXPECT_EQ(set(AsPluginObject(date.get()), "Month", 7), 1u);
  // A value outside the range of a clock is stored as it is, with no borrowing from the minute,
  // which stays 34 below.
  EXPECT_EQ(set(AsPluginObject(date.get()), "Second", -3), 1u);
  EXPECT_EQ(set(AsPluginObject(date.get()), "TotalSeconds", 0), 0u) << "a Date has no such property";
  EXPECT_EQ(Fields(date), (std::vector<int32_t>{2020, 7, 30, 12, 34, -3}));
  std::vector<std::string> calls;
  for (const SetterCall& call : host.SetterCalls()) {
    calls.push_back(call.entry + " " + call.className + "." + call.property + "=" + std::to_string(call.integer));
  }
  EXPECT_EQ(calls, (std::vector<std::string>{"REALSetPropValueInteger Date.Month=7", "REALSetPropValueInteger Date.Second=-3",
                                             "REALSetPropValueInteger Date.TotalSeconds=0"}))
      << "every call is recorded, refused ones too";
}

TEST_F(DateTest, AHostMayLackTheConstructorOrTheClass) {
  Host withoutConstructor({.missingMethods = {"Date.Constructor"}, .loadPlugin = false});
  ObjectRef date = withoutConstructor.NewInstance("Date");
  EXPECT_EQ(Load(withoutConstructor, date), nullptr);
  // Without the class, NewInstance gives an empty reference, whereas a missing method still leaves
  // an object to be made.
  Host withoutClass({.missingClasses = {"Date"}, .loadPlugin = false});
  EXPECT_FALSE(withoutClass.NewInstance("Date"));
}

}  // namespace
}  // namespace kzr::host
