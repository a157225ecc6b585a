// The library variant without IORegistryEntryCopyPath: a program that loads it finds no such
// function, while the other functions are there.
#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

TEST(IOKitWithoutCopyPath, TheVariantHasNoCopyPathButTheRest) {
  void* library = dlopen(KZR_IOKIT_NOCOPYPATH_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  EXPECT_EQ(dlsym(library, "IORegistryEntryCopyPath"), nullptr);
  EXPECT_NE(dlsym(library, "IORegistryEntryGetPath"), nullptr);
  EXPECT_NE(dlsym(library, "IOServiceGetMatchingServices"), nullptr);
  dlclose(library);
}

}  // namespace
