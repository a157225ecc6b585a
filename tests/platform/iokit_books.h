// The fixture of the I/O Kit stand-in tests: every test starts from a fresh registry and ends
// with the books balanced (no handle left open, no misuse of a handle or a CF object, no Core
// Foundation object alive beyond the baseline), checked here and nowhere else; owners for handles and CF
// objects; and an entry's properties.
#ifndef KZR_TESTS_PLATFORM_IOKIT_BOOKS_H
#define KZR_TESTS_PLATFORM_IOKIT_BOOKS_H

#include <CFStandIn.h>
#include <IOKitStandIn.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

namespace kzr::iokit::testing {

// The registry is reset in the constructor, so that members of derived fixtures can build on it.
class IOKitTest : public ::testing::Test {
 protected:
  IOKitTest() {
    ResetRegistry();
    openHandles_ = OpenHandleCount();
    liveObjects_ = kzr::cf::LiveObjectCount();
  }

  void TearDown() override {
    ResetRegistry();
    EXPECT_EQ(OpenHandleCount(), openHandles_) << "handles left open";
    EXPECT_EQ(kzr::cf::LiveObjectCount(), liveObjects_) << "Core Foundation objects left alive";
    for (const std::string& report : MisuseReports()) ADD_FAILURE() << "handle misuse: " << report;
    for (const std::string& report : kzr::cf::MisuseReports()) ADD_FAILURE() << "CF misuse: " << report;
    ClearMisuseReports();
    kzr::cf::ClearMisuseReports();
  }

  // The misuse reports so far, forgotten afterwards (for tests that misuse handles on purpose).
  static std::vector<std::string> TakeMisuseReports() {
    std::vector<std::string> reports = MisuseReports();
    ClearMisuseReports();
    return reports;
  }

 private:
  size_t openHandles_ = 0;
  size_t liveObjects_ = 0;
};

// Owns one I/O Kit handle and releases it at the end of its scope.
class OwnedHandle {
 public:
  explicit OwnedHandle(io_object_t handle = IO_OBJECT_NULL) : handle_(handle) {}
  OwnedHandle(OwnedHandle&& other) noexcept : handle_(std::exchange(other.handle_, IO_OBJECT_NULL)) {}
  OwnedHandle(const OwnedHandle&) = delete;
  OwnedHandle& operator=(const OwnedHandle&) = delete;
  ~OwnedHandle() {
    if (handle_) IOObjectRelease(handle_);
  }

  io_object_t get() const { return handle_; }
  // The place for an out-parameter; the handle written there is owned from then on, once Kept
  // has seen that the call succeeded.
  io_object_t* out() { return &handle_; }
  // Returns the result of the call that wrote into out(), forgetting what it wrote when it
  // failed: a failed call's output (the poison) is nothing the caller may release.
  kern_return_t Kept(kern_return_t result) {
    if (result != KERN_SUCCESS) handle_ = IO_OBJECT_NULL;
    return result;
  }

 private:
  io_object_t handle_;
};

// Owns one Core Foundation reference and releases it at the end of its scope.
struct CFReleaser {
  void operator()(const void* object) const {
    if (object) CFRelease(object);
  }
};
template <typename Ref>
using OwnedCF = std::unique_ptr<std::remove_pointer_t<Ref>, CFReleaser>;

// The entry's properties as a dictionary the caller owns, or null when the call fails.
inline CFMutableDictionaryRef PropertiesOf(io_registry_entry_t entry) {
  CFMutableDictionaryRef properties = nullptr;
  kern_return_t result = IORegistryEntryCreateCFProperties(entry, &properties, kCFAllocatorDefault, 0);
  return result == KERN_SUCCESS ? properties : nullptr;
}

}  // namespace kzr::iokit::testing

#endif
