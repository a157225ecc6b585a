// The path that I/O Kit gives an entry, for tests that work out the path they expect from the
// route they built: the plane, ":/", then one component per entry from the root down, where the
// root's first child in the plane is the plane's "/" and adds no component of its own
// ("IOService:/AppleACPIPlatformExpert/PCI0@0" names a grandchild of the root). Other children of
// the root keep theirs (a second USB root hub: "IOUSB:/Root Hub@1d000000").
#ifndef KZR_TESTS_PLATFORM_IOKIT_PATH_FORM_H
#define KZR_TESTS_PLATFORM_IOKIT_PATH_FORM_H

#include <string>
#include <vector>

namespace kzr::iokit::testing {

// One entry's component in a path: its name in the plane, then "@location" when it has one.
inline std::string PathComponent(const std::string& name, const std::string& location) {
  return location.empty() ? name : name + "@" + location;
}

// The path of the entry at the end of `route`: the components of the entries from a child of the
// root down to it (empty for the root itself). `startsAtFirstChild`: the route's first entry is
// the root's first child in the plane.
inline std::string PathAlong(const std::string& plane, const std::vector<std::string>& route, bool startsAtFirstChild) {
  const size_t first = startsAtFirstChild ? 1 : 0;
  std::string path = plane + ":/";
  for (size_t step = first; step < route.size(); ++step) {
    if (step > first) path += '/';
    path += route[step];
  }
  return path;
}

}  // namespace kzr::iokit::testing

#endif
