// C++ exceptions that host entries throw into the plug-in, as a host whose allocation fails
// can: each unwinds through the plug-in's frames to its own handler, which raises the host
// exception of the first matching clause and gives the neutral result; one thrown while raising
// unwinds on, through the plug-in's cleanups, to host code. (In the Darwin runs these frames are
// the Mac's code, unwound through the frames the Mach-O loader registered.)
#include <functional>
#include <new>
#include <ostream>
#include <stdexcept>

#include "convert/convert_test.h"

namespace convert_test {
namespace {

struct ThrownCase {
  const char* name;
  std::function<void()> thrower;
  std::string raised;  // as host code sees it
};

void PrintTo(const ThrownCase& thrown, std::ostream* out) { *out << thrown.name; }

struct NotAStandardException {};

const ThrownCase kThrownCases[] = {
    {"BadAlloc", [] { throw std::bad_alloc(); }, "OutOfMemoryException: Failed to allocate memory."},
    {"OutOfRange", [] { throw std::out_of_range("index 9"); }, "OutOfBoundsException: index 9"},
    {"LengthErrorIsALogicError", [] { throw std::length_error("too long"); }, "RuntimeException: too long"},
    {"RuntimeError", [] { throw std::runtime_error("it failed"); }, "RuntimeException: it failed"},
    {"BadCast", [] { throw std::bad_cast(); }, "IllegalCastException: " + std::string(std::bad_cast().what())},
    {"AStructOfItsOwn", [] { throw NotAStandardException(); },
     "RuntimeException: Sorry, but there was an unnamed C++ Exception."},
};

class ExceptionFromHostTest : public ConvertTest, public testing::WithParamInterface<ThrownCase> {};

TEST_P(ExceptionFromHostTest, ThrownWhileANameIsBuiltItIsRaisedAsTheHostExceptionAndTheNameIsNil) {
  Host host({.version = 2019.1});
  ObjectRef root = HolderNode(host);
  ASSERT_TRUE(root);
  host.ThrowFromCall("REALBuildString", 1, GetParam().thrower);
  EXPECT_TRUE(host.GetProperty(root, "Name").IsNil());
  EXPECT_EQ(TakeExceptions(host), std::vector<std::string>{GetParam().raised});
  EXPECT_EQ(host.InjectedFaultCount(), 1);
  EXPECT_EQ(host.GetProperty(root, "Name").text(), "Root") << "the next build goes through";
}

INSTANTIATE_TEST_SUITE_P(Clauses, ExceptionFromHostTest, testing::ValuesIn(kThrownCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConvertTest, ABadAllocThrownWhileDataConvertsEndsInOutOfMemoryAndNil) {
  HoldValue(CFDataCreate(nullptr, reinterpret_cast<const UInt8*>("abc"), 3));
  for (const char* entry : {"newMemoryBlock", "memoryBlockGetPtr"}) {
    SCOPED_TRACE(entry);
    Host host({.version = 2019.1});
    host.ThrowFromCall(entry, 1, [] { throw std::bad_alloc(); });
    EXPECT_EQ(HeldValueText(host), "nil");
    EXPECT_EQ(TakeExceptions(host),
              std::vector<std::string>{"OutOfMemoryException: Failed to allocate a memoryblock with 3 bytes in size."});
  }
}

TEST_F(ConvertTest, AnExceptionThrownWhileRaisingUnwindsThroughThePlugInToHostCode) {
  Host host({.version = 2019.1});
  ObjectRef root = HolderNode(host);
  ASSERT_TRUE(root);
  host.ThrowFromCall("REALBuildString", 1, [] { throw std::length_error("first"); });
  host.ThrowFromCall("RuntimeRaiseException", 1, [] { throw std::runtime_error("while raising"); });
  EXPECT_THROW(host.GetProperty(root, "Name"), std::runtime_error);
  EXPECT_TRUE(TakeExceptions(host).empty());
  EXPECT_EQ(host.GetProperty(root, "Name").text(), "Root");
}

}  // namespace
}  // namespace convert_test
