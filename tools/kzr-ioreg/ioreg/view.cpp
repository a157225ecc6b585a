// The criteria of -n, -c and -k, as ioreg applies them.
#include "ioreg/view.h"

namespace kzr::ioreg {
namespace {

// Decides which registry entries pass the name, class and key criteria, and which of them show
// their properties. ShowsProperties consults Matches only when -l is not given. Both fill the same
// caller-held pointer, so an entry's dictionary is built at most once, and only when the key test
// or the showing needs it.
bool HasKey(CFDictionaryRef dictionary, const std::string& key) {
  if (dictionary == nullptr) return false;
  CFStringRef name = CFStringCreateWithBytes(nullptr, reinterpret_cast<const UInt8*>(key.data()), static_cast<CFIndex>(key.size()),
                                             kCFStringEncodingUTF8, false);
  if (name == nullptr) return false;
  const bool has = CFDictionaryContainsKey(dictionary, name);
  CFRelease(name);
  return has;
}

}  // namespace

bool IoregView::Matches(const host::ObjectRef& node, snapshot::EntryIndex entry, std::unique_ptr<NodeCFProperties>& properties) const {
  const IoregOptions& options = lines_.options;
  if (!node || !options.HasCriteria()) return false;
  if (options.name) {
    const std::string name = ShownName(reader_, node);
    const snapshot::PlanePlace* place = lines_.model.FindPlace(entry, lines_.plane);
    // An entry named "disk" at location "1" passes for both "disk" and "disk@1". Without a place
    // in this plane, or with an empty location, only the bare name counts.
    const bool located = place && !place->location.empty() && name + "@" + place->location == *options.name;
    if (name != *options.name && !located) return false;
  }
  if (options.className && !lines_.ancestry.Conforms(reader_.Text(node, "IOClass").value_or(""), *options.className)) return false;
  // Tested last because it alone needs the property dictionary; an entry that fails on name or
  // class never has it built.
  if (options.key) {
    if (!properties) properties = std::make_unique<NodeCFProperties>(reader_, node);
    if (!HasKey(properties->dictionary(), *options.key)) return false;
  }
  return true;
}

bool IoregView::ShowsProperties(const host::ObjectRef& node, snapshot::EntryIndex entry, std::unique_ptr<NodeCFProperties>& properties) const {
  if (!node || (!lines_.options.allProperties && !Matches(node, entry, properties))) return false;
  if (!properties) properties = std::make_unique<NodeCFProperties>(reader_, node);
  return true;
}

}  // namespace kzr::ioreg
