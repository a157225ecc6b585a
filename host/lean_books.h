// Whether the host stand-in keeps the lean books of the active host (HostConfig::books), as a
// flag that the paths run on every call read without a call of their own. Set with the active
// host (host_state.h); strict while no host is active.
#ifndef KZR_HOST_LEAN_BOOKS_H
#define KZR_HOST_LEAN_BOOKS_H

namespace kzr::host {

extern bool gLeanBooks;

inline bool KeepsLeanBooks() { return gLeanBooks; }

}  // namespace kzr::host

#endif
