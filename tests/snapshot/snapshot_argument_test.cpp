// A snapshot argument names a plane before "=" only when that text is a plane name.
#include "snapshot_fixture.h"

#include <snapshot/snapshot_loader.h>

namespace kzr::snapshot_test {
namespace {

// An empty `plane` means that the argument names none and is a path from end to end.
struct ArgumentCase {
  const char* argument;
  const char* path;
  const char* plane;
};

// The "=" alone does not decide. "./a=b.plist" and "Plane With Space=x" stay whole because the
// text before the sign is no plane name, and "=x.plist" because there is no text there. "IOUSB="
// does split, and leaves an empty path.
const ArgumentCase kCases[] = {
    {"sample.ioreg", "sample.ioreg", ""},
    {"IODeviceTree=dt.plist", "dt.plist", "IODeviceTree"},
    {"IO80211Plane=/tmp/w.plist", "/tmp/w.plist", "IO80211Plane"},
    {"./a=b.plist", "./a=b.plist", ""},
    {"=x.plist", "=x.plist", ""},
    {"Plane With Space=x", "Plane With Space=x", ""},
    {"IOUSB=", "", "IOUSB"},
};

void PrintTo(const ArgumentCase& argument, std::ostream* out) { *out << '"' << argument.argument << '"'; }

class SnapshotArgumentTest : public SnapshotTest, public testing::WithParamInterface<ArgumentCase> {};

TEST_P(SnapshotArgumentTest, SplitsPlaneAndPath) {
  const snapshot::SnapshotSource source = snapshot::ParseSnapshotArgument(GetParam().argument);
  EXPECT_EQ(source.path, GetParam().path);
  EXPECT_EQ(source.plane, GetParam().plane);
}

INSTANTIATE_TEST_SUITE_P(Arguments, SnapshotArgumentTest, testing::ValuesIn(kCases));

}  // namespace
}  // namespace kzr::snapshot_test
