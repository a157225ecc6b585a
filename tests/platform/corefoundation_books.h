// The fixture of the Core Foundation stand-in tests: every test ends with no CF object alive
// beyond its start, no misuse beyond what it took back on purpose, and no fault left armed,
// checked here and nowhere else; plus owners for CF references and makers of common values.
#ifndef KZR_TESTS_PLATFORM_COREFOUNDATION_BOOKS_H
#define KZR_TESTS_PLATFORM_COREFOUNDATION_BOOKS_H

#include <CFStandIn.h>
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <ostream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace kzr::cf::testing {

class CFTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearFaults();
    liveObjects_ = LiveObjectCount();
    misuse_ = MisuseCount();
  }

  void TearDown() override {
    ClearFaults();
    EXPECT_EQ(LiveObjectCount(), liveObjects_) << "Core Foundation objects left alive";
    EXPECT_EQ(MisuseCount(), misuse_) << "Core Foundation misuse";
    for (const std::string& report : MisuseReports()) ADD_FAILURE() << "misuse: " << report;
    ClearMisuseReports();
  }

  // The misuse reports the test caused on purpose, taken back so that the books balance.
  std::vector<std::string> TakeMisuseReports() {
    std::vector<std::string> reports = MisuseReports();
    ClearMisuseReports();
    misuse_ = 0;
    return reports;
  }

  // Objects alive now beyond the start of the test.
  size_t ObjectsMade() const { return LiveObjectCount() - liveObjects_; }

 private:
  size_t liveObjects_ = 0;
  size_t misuse_ = 0;
};

struct CFReleaser {
  void operator()(const void* object) const {
    if (object) CFRelease(object);
  }
};

// Owns one retain of a CF reference and releases it at the end of its scope.
template <typename Ref>
using Owned = std::unique_ptr<std::remove_pointer_t<Ref>, CFReleaser>;

// A new string of UTF-8 text.
inline Owned<CFStringRef> MakeString(const char* text) {
  return Owned<CFStringRef>(CFStringCreateWithCString(nullptr, text, kCFStringEncodingUTF8));
}

// A new number holding `value` as `type`.
template <typename T>
Owned<CFNumberRef> MakeNumber(CFNumberType type, T value) {
  return Owned<CFNumberRef>(CFNumberCreate(nullptr, type, &value));
}

// A test name made of `text`: letters and digits kept, everything else "_".
inline std::string TestNameOf(const char* text) {
  std::string name;
  for (const char* c = text; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return name;
}

// Names the cases of a table by their `name` member.
struct NamedCase {
  template <typename Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return TestNameOf(info.param.name);
  }
};

namespace {  // in the test file's own unnamed namespace, where its case tables are

// Prints a table case as its name (gtest would print its bytes, padding included).
template <typename Case, typename = decltype(std::declval<const Case&>().name)>
std::ostream& operator<<(std::ostream& out, const Case& tableCase) {
  return out << tableCase.name;
}

}  // namespace

// The text of a string as UTF-8 ("<none>" when it cannot be read).
inline std::string Utf8Of(CFStringRef string) {
  char buffer[1024];
  return CFStringGetCString(string, buffer, sizeof buffer, kCFStringEncodingUTF8) ? buffer : "<none>";
}

}  // namespace kzr::cf::testing

#endif
