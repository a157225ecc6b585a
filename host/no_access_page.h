// One page of the host's address space that faults when read or written: what the host leaves
// in words that must never be followed (word 7 of arrays on newer hosts, the storage word of a
// freed string).
#ifndef KZR_HOST_NO_ACCESS_PAGE_H
#define KZR_HOST_NO_ACCESS_PAGE_H

namespace kzr::host {

// The same page on every call, mapped on the first.
char* NoAccessPage();

}  // namespace kzr::host

#endif
