// The page that hosts from 2017.0 leave at word 7 of their arrays and MemoryBlocks: mapped with
// no access, so a plug-in that reads through that word on such a host faults at once.
#ifndef KZR_HOST_OBJECTS_DECOY_PAGE_H
#define KZR_HOST_OBJECTS_DECOY_PAGE_H

#include <cstdint>

namespace kzr::host {

// The address of the page, mapped on first use and never unmapped.
uint32_t DecoyPageAddress();

}  // namespace kzr::host

#endif
