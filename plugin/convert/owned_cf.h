// A scope guard for a Core Foundation reference that plug-in code owns for the length of one
// call: it holds one retain and releases it at scope end, also when an exception passes.
#ifndef KZR_PLUGIN_CONVERT_OWNED_CF_H
#define KZR_PLUGIN_CONVERT_OWNED_CF_H

#include <CoreFoundation/CoreFoundation.h>

#include <memory>
#include <type_traits>

struct CFReleaser {
  void operator()(CFTypeRef object) const {
    if (object != nullptr) CFRelease(object);
  }
};

template <typename Ref>
using OwnedCF = std::unique_ptr<std::remove_pointer_t<Ref>, CFReleaser>;

#endif
