// What the fresh copy of a property list needs from the types whose content the public calls
// cannot reach in full.
#ifndef KZR_CF_FRESH_COPY_H
#define KZR_CF_FRESH_COPY_H

#include <CoreFoundation/CoreFoundation.h>

namespace kzr::cf {

// Returns new data the caller owns with the same bytes, reported length and bytes address (or
// none); null for no live data or when memory runs out.
CFDataRef CopyDataAfresh(CFDataRef data);

}  // namespace kzr::cf

#endif
