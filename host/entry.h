// A host entry point as the resolver hands it out, and the bookkeeping every entry does on a call.
#ifndef KZR_HOST_ENTRY_H
#define KZR_HOST_ENTRY_H

#include <cstddef>

#include "lean_books.h"

namespace kzr::host {

struct EntryPoint {
  const char* name;  // the name the plug-in gives the resolver
  void* function;
};

// Counts one call of the named entry point, logs it with the object or string it is about while
// the call log runs (entries/entry_books.h), and tells whether a fault was armed for this call;
// a failing entry gives its neutral result (nil, NULL, 0, false) and does nothing else. A host
// with lean books keeps none of that: every call goes ahead.
// `entryName` is one of the host's own names (a literal): its text never changes, so the
// counter is found by its address.
bool EnterBookedCall(const char* entryName, const void* subject);
inline bool EnterCall(const char* entryName, const void* subject = nullptr) {
  return !KeepsLeanBooks() && EnterBookedCall(entryName, subject);
}

}  // namespace kzr::host

#endif
