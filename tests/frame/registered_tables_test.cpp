// The plug-in's definition tables as the host reads them, in the version-9 layout (25-word
// classes, 12-word module, 16-byte methods, 40-byte properties, narrowed copies) and the wide
// one (29 and 24 words, 24- and 48-byte entries, the plug-in's own tables), with every
// declaration, property name, type and flag the plug-in registers.
#include <map>

#include "abi/object_layout.h"
#include "api/host.h"
#include "api/plugin_loader.h"
#include "support/balanced_books.h"
#include "support/host_versions.h"

namespace kzr::host {
namespace {

// Compares what the host read from the plug-in at registration with the tables written out here.
// The host version's name gives a structure version, which picks the narrow layout for 9 and the
// wide one for 10 to 13; the Expect helpers then check sizes, contents and zero words against that
// layout. Methods and properties are compared index by index, so the lists here must keep the
// plug-in's own order. A change to a registered declaration, property or flag needs the same
// change here.
struct ExpectedProperty {
  const char* name;
  const char* type;
  bool standardAccessors;  // getter and setter -1
};

struct ExpectedClass {
  const char* name;
  uint32_t dataSize;    // after rounding to 16
  // Also the argument to PluginClassDataOffset, so registering another class ahead of an existing
  // one shifts the offset expected of the later class.
  size_t registeredAs;  // how many classes the plug-in registers before it
  bool hasConstructor;
  std::vector<const char*> declarations;
  std::vector<ExpectedProperty> properties;
};

// Its properties are all computed and read-only: each has a getter function and a setter word of
// 0.
const ExpectedClass kNodeClass{
    "IORegistryNodeKZR", 32, 0, false,
    {"Child(index as integer) as IORegistryNodeKZR", "Properties as Dictionary", "Children as IORegistryNodeKZR()",
     "CFProperties as CFDictionaryKZR", "Parents as IORegistryNodeKZR()"},
    {{"IOClass", "String", false}, {"Name", "String", false}, {"Path", "String", false},
     {"Busy", "Integer", false}, {"RetainCount", "Integer", false}, {"DataCount", "Integer", false},
     {"ChildCount", "Integer", false}, {"ParentCount", "Integer", false}}};

// Three walk methods and thirteen key functions make sixteen declarations. "Handle" is the one
// property with standard accessors, which is why the host reads and assigns it without calling the
// plug-in.
const ExpectedClass kDriveStatisticsClass{
    "DarwinDriveStatisticsKZR", 16, 1, true,
    {"Close", "NextDrive as CFDictionaryKZR", "Reset",
     "kIOBlockStorageDriverStatisticsKey as CFStringKZR",
     "kIOBlockStorageDriverStatisticsBytesReadKey as CFStringKZR",
     "kIOBlockStorageDriverStatisticsBytesWrittenKey as CFStringKZR",
     "kIOBlockStorageDriverStatisticsReadErrorsKey as CFStringKZR",
     "kIOBlockStorageDriverStatisticsWriteErrorsKey as CFStringKZR",
     "kIOBlockStorageDriverStatisticsLatentReadTimeKey as CFStringKZR",
     "kIOBlockStorageDriverStatisticsLatentWriteTimeKey as CFStringKZR",
     "kIOBlockStorageDriverStatisticsReadsKey as CFStringKZR",
     "kIOBlockStorageDriverStatisticsWritesKey as CFStringKZR",
     "kIOBlockStorageDriverStatisticsReadRetriesKey as CFStringKZR",
     "kIOBlockStorageDriverStatisticsWriteRetriesKey as CFStringKZR",
     "kIOBlockStorageDriverStatisticsTotalReadTimeKey as CFStringKZR",
     "kIOBlockStorageDriverStatisticsTotalWriteTimeKey as CFStringKZR"},
    {{"Handle", "Integer", true}}};

// The module test also states the count, 10, as a literal, so adding a method means changing both
// places.
const std::vector<const char*> kModuleDeclarations = {
    "PerformanceStatistics as Dictionary", "Present as Boolean", "ServiceRoot as IORegistryNodeKZR",
    "DeviceRoot as IORegistryNodeKZR", "PowerRoot as IORegistryNodeKZR", "AudioRoot as IORegistryNodeKZR",
    "FirewireRoot as IORegistryNodeKZR", "USBRoot as IORegistryNodeKZR", "Root(plane as string) as IORegistryNodeKZR",
    "MatchingServices(servicename as string) as IORegistryNodeKZR()"};

// Keyed by HostVersion name and read with at(), which throws for a name not listed: a version
// added to kHostVersions needs an entry here. "none", the host that reports no version, gets 9
// like the oldest one.
const std::map<std::string, uint32_t> kStructureVersions = {
    {"none", 9},     {"2011_0", 9},  {"2012_0", 10}, {"2013_0", 11}, {"2013_03", 12},
    {"2013_04", 13}, {"2016_4", 13}, {"2017_0", 13}, {"2019_1", 13}};

// The flags every entry of the plug-in carries.
constexpr uint32_t kClassMemberFlags = 4, kModuleMethodFlags = 0, kPropertyFlags = 6, kClassFlagsValue = 4;

// Whether both addresses lie in the same loaded library (a heap block lies in none), the ELF
// plug-in or the image of the Mach-O one.
bool InSameLibrary(uint32_t a, uint32_t b) {
  const void* libraryA = LibraryContaining(reinterpret_cast<void*>(static_cast<uintptr_t>(a)));
  // The null check matters: two heap addresses both yield null and would otherwise compare as the
  // same library.
  return libraryA != nullptr && libraryA == LibraryContaining(reinterpret_cast<void*>(static_cast<uintptr_t>(b)));
}

// Words [first, last) of `words` that are not 0, as "word <i>" lines.
std::vector<std::string> NonZeroWords(const std::vector<uint32_t>& words, size_t first, size_t last) {
  std::vector<std::string> found;
  // The end is clamped to the table's size, so one range serves both layouts. For words {0, 5, 0,
  // 7} and the range 1 to 9 the result is "word 1" and "word 3"; names instead of a bool let a
  // failure show which word was set.
  for (size_t i = first; i < last && i < words.size(); ++i) {
    if (words[i] != 0) found.push_back("word " + std::to_string(i));
  }
  return found;
}

class RegisteredTablesTest : public BalancedBooksTest, public testing::WithParamInterface<HostVersion> {
 protected:
  uint32_t StructureVersion() const { return kStructureVersions.at(GetParam().name); }
  bool Narrow() const { return StructureVersion() == 9; }
  const DefinitionLayout& Layout() const { return Narrow() ? kNarrowLayout : kWideLayout; }

  void ExpectMethods(const std::vector<RegisteredMethod>& methods, const std::vector<const char*>& declarations,
                     uint32_t flags) {
    // A failed ASSERT leaves only this helper, not the calling test; here it keeps the loop from
    // indexing past the shorter list.
    ASSERT_EQ(methods.size(), declarations.size());
    for (size_t i = 0; i < methods.size(); ++i) {
      SCOPED_TRACE(declarations[i]);
      EXPECT_EQ(methods[i].declaration, declarations[i]);
      EXPECT_EQ(methods[i].flags, flags);
      EXPECT_NE(methods[i].function, nullptr);
      EXPECT_EQ(methods[i].secondFunction, nullptr);
      EXPECT_EQ(methods[i].words.size(), Layout().methodSize / 4);
      // Narrow methods have 16 / 4 = 4 words, so the range is empty for them; wide ones have 6,
      // and words 4 and 5 must be 0.
      EXPECT_EQ(NonZeroWords(methods[i].words, 4, 6), std::vector<std::string>{});
    }
  }

  void ExpectProperties(const std::vector<RegisteredProperty>& properties, const std::vector<ExpectedProperty>& expected) {
    ASSERT_EQ(properties.size(), expected.size());
    for (size_t i = 0; i < properties.size(); ++i) {
      SCOPED_TRACE(expected[i].name);
      EXPECT_EQ(properties[i].words[0], 0u) << "no group";
      EXPECT_EQ(properties[i].name, expected[i].name);
      EXPECT_EQ(properties[i].type, expected[i].type);
      EXPECT_EQ(properties[i].flags, kPropertyFlags);
      // Standard accessors are marked by the same word in getter and setter; otherwise the getter
      // is an address, which only has to be non-zero because it differs from load to load.
      if (expected[i].standardAccessors) {
        EXPECT_EQ(properties[i].getter, kStandardAccessorWord);
        EXPECT_EQ(properties[i].setter, kStandardAccessorWord);
      } else {
        EXPECT_NE(properties[i].getter, 0u);
        EXPECT_EQ(properties[i].setter, 0u);
      }
      EXPECT_EQ(properties[i].parameter, 0u);
      EXPECT_EQ(properties[i].words.size(), Layout().propertySize / 4);
      // Covers words 7 to 9 of a narrow property (40 / 4 = 10 words) and 7 to 11 of a wide one (48
      // / 4 = 12).
      EXPECT_EQ(NonZeroWords(properties[i].words, 7, 12), std::vector<std::string>{});
    }
  }

  void ExpectClass(const RegisteredClass* read, const ExpectedClass& expected) {
    ASSERT_NE(read, nullptr) << expected.name;
    SCOPED_TRACE(expected.name);
    const std::vector<uint32_t>& w = read->words;
    ASSERT_EQ(w.size(), Layout().classWords);
    EXPECT_EQ(w[kClassVersion], StructureVersion());
    EXPECT_EQ(read->name, expected.name);
    EXPECT_EQ(w[kClassSuperName], 0u);
    EXPECT_EQ(w[kClassDataSize], expected.dataSize);
    // `words` keeps the class as it was at registration, while `definition` shows it after the
    // host has stored the data offset. Checking one in place of the other would fail for a class
    // whose offset is not 0.
    EXPECT_EQ(w[kClassDataOffset], 0u) << "as the plug-in handed it over";
    EXPECT_EQ(read->definition[kClassDataOffset], PluginClassDataOffset(expected.registeredAs)) << "written by the host";
    EXPECT_EQ(w[kClassConstructor] != 0, expected.hasConstructor);
    EXPECT_NE(w[kClassDestructor], 0u);
    EXPECT_EQ(w[kClassPropertyCount], expected.properties.size());
    EXPECT_EQ(w[kClassMethodCount], expected.declarations.size());
    EXPECT_EQ(NonZeroWords(w, kClassEvents, kClassFlags), std::vector<std::string>{});
    EXPECT_EQ(w[kClassFlags], kClassFlagsValue);
    // Runs to the end of whichever layout is in use, so the wide layout's four extra words are
    // checked too.
    EXPECT_EQ(NonZeroWords(w, kClassSharedProperties, w.size()), std::vector<std::string>{});
    // The name's address serves as the reference point inside the plug-in's image. Wide tables
    // must lie in the same library as the name; narrowed ones must not.
    EXPECT_EQ(InSameLibrary(w[kClassProperties], w[kClassName]), !Narrow()) << "narrowed properties are copies";
    EXPECT_EQ(InSameLibrary(w[kClassMethods], w[kClassName]), !Narrow()) << "narrowed methods are copies";
    ExpectMethods(read->methods, expected.declarations, kClassMemberFlags);
    ExpectProperties(read->properties, expected.properties);
  }

  // A fixture member, so the host is constructed before SetUp opens the books and destroyed after
  // TearDown has checked them.
  Host host{{.version = GetParam().version}};
};

TEST_P(RegisteredTablesTest, TheNodeClassReadsAsRegistered) {
  ExpectClass(host.FindRegisteredClass("IORegistryNodeKZR"), kNodeClass);
}

TEST_P(RegisteredTablesTest, TheDriveStatisticsClassReadsAsRegistered) {
  ExpectClass(host.FindRegisteredClass("DarwinDriveStatisticsKZR"), kDriveStatisticsClass);
}

TEST_P(RegisteredTablesTest, TheModuleReadsAsRegistered) {
  const RegisteredModule* module = host.FindRegisteredModule("IORegistryKZR");
  ASSERT_NE(module, nullptr);
  const std::vector<uint32_t>& w = module->words;
  ASSERT_EQ(w.size(), Layout().moduleWords);
  EXPECT_EQ(w[kModuleVersion], StructureVersion());
  EXPECT_EQ(module->name, "IORegistryKZR");
  EXPECT_EQ(w[kModuleMethodCount], 10u);
  // From the constants on, every remaining module word must be 0: the plug-in registers methods
  // and nothing after them.
  EXPECT_EQ(NonZeroWords(w, kModuleConstants, w.size()), std::vector<std::string>{});
  EXPECT_EQ(InSameLibrary(w[kModuleMethods], w[kModuleName]), !Narrow()) << "narrowed methods are a copy";
  ExpectMethods(module->methods, kModuleDeclarations, kModuleMethodFlags);
}

INSTANTIATE_TEST_SUITE_P(HostVersions, RegisteredTablesTest, testing::ValuesIn(kHostVersions), HostVersionName);

}  // namespace
}  // namespace kzr::host
