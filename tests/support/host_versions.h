// The host versions that change what the plug-in does, for tests that run across all of them:
//   INSTANTIATE_TEST_SUITE_P(Versions, MyTest, testing::ValuesIn(kHostVersions), HostVersionName);
#ifndef KZR_TESTS_SUPPORT_HOST_VERSIONS_H
#define KZR_TESTS_SUPPORT_HOST_VERSIONS_H

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

namespace kzr {

struct HostVersion {
  const char* name;
  std::optional<double> version;  // none: the host reports no version
};

inline const std::array<HostVersion, 9> kHostVersions = {{
    {"none", std::nullopt},
    {"2011_0", 2011.0},
    {"2012_0", 2012.0},
    {"2013_0", 2013.0},
    {"2013_03", 2013.03},
    {"2013_04", 2013.04},
    {"2016_4", 2016.4},
    {"2017_0", 2017.0},
    {"2019_1", 2019.1},
}};

inline std::string HostVersionName(const testing::TestParamInfo<HostVersion>& info) { return info.param.name; }

// For test output: "host 2013.03" or "host without a version".
void PrintTo(const HostVersion& version, std::ostream* out);

}  // namespace kzr

#endif
