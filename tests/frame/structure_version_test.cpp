// The structure version the plug-in chooses from the host's version, at each bound, just below
// it and beyond: reported through "RegisterPluginVersion" and written into word 0 of every
// definition the host reads.
#include <cmath>
#include <limits>

#include "api/host.h"
#include "support/balanced_books.h"

namespace kzr::host {
namespace {

// An empty `hostVersion` is a host that reports no version, which is a different path from one
// that reports 0.0; both must end at structure version 9.
struct VersionCase {
  const char* name;
  std::optional<double> hostVersion;
  int32_t structureVersion;
};

// The nearest double below a positive bound, so no value between it and the bound is left
// untested. For a negative bound, stepping toward 0 would go up instead.
double Below(double bound) { return std::nextafter(bound, 0.0); }

constexpr double kInfinity = std::numeric_limits<double>::infinity();

void PrintTo(const VersionCase& c, std::ostream* out) { *out << c.name; }

class StructureVersionTest : public BalancedBooksTest, public testing::WithParamInterface<VersionCase> {};

TEST_P(StructureVersionTest, IsReportedOnceAndHeadsEveryDefinition) {
  Host host({.version = GetParam().hostVersion});
  // Comparing with a list of one checks the value and that it was reported just once.
  EXPECT_EQ(host.ReportedVersions(), std::vector<int32_t>{GetParam().structureVersion});
  // Without these counts the loop below could pass by visiting no class, and index 0 of the
  // modules might not exist.
  ASSERT_EQ(host.RegisteredClasses().size(), 2u);
  ASSERT_EQ(host.RegisteredModules().size(), 1u);
  for (const auto& registered : host.RegisteredClasses()) {
    EXPECT_EQ(registered->words[kClassVersion], static_cast<uint32_t>(GetParam().structureVersion)) << registered->name;
  }
  EXPECT_EQ(host.RegisteredModules()[0]->words[kModuleVersion], static_cast<uint32_t>(GetParam().structureVersion));
}

// Each bound belongs to the higher version: 2013.04 gives 13 and the double just below it 12.
// Since 2013.04 and 2013.03 have no exact double, these rows also need the plug-in's bounds to
// round to the same values. NaN is neither above nor equal to any bound and must end at 9, like
// the negative values, while 1e300 and infinity stay at 13.
INSTANTIATE_TEST_SUITE_P(
    HostVersions, StructureVersionTest,
    testing::Values(VersionCase{"above_2013_04", std::nextafter(2013.04, kInfinity), 13},
                    VersionCase{"at_2013_04", 2013.04, 13},
                    VersionCase{"below_2013_04", Below(2013.04), 12},
                    VersionCase{"at_2013_03", 2013.03, 12},
                    VersionCase{"below_2013_03", Below(2013.03), 11},
                    VersionCase{"at_2013_0", 2013.0, 11},
                    VersionCase{"below_2013_0", Below(2013.0), 10},
                    VersionCase{"at_2012_0", 2012.0, 10},
                    VersionCase{"below_2012_0", Below(2012.0), 9},
                    VersionCase{"none_reported", std::nullopt, 9},
                    VersionCase{"zero", 0.0, 9},
                    VersionCase{"nan", std::numeric_limits<double>::quiet_NaN(), 9},
                    VersionCase{"negative", -2013.04, 9},
                    VersionCase{"minus_infinity", -kInfinity, 9},
                    VersionCase{"huge", 1e300, 13},
                    VersionCase{"infinity", kInfinity, 13}),
    [](const testing::TestParamInfo<VersionCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kzr::host
