// The log of the I/O Kit calls in their order, kept only while the control side asks for it
// (StartCallLog): each call with what its handle names, and the last release of each property
// dictionary handed out, placed between the calls it fell between.
#ifndef KZR_IOKIT_CALL_LOG_H
#define KZR_IOKIT_CALL_LOG_H

#include <CoreFoundation/CoreFoundation.h>

#include <cstdint>

#include "call_book.h"

namespace kzr::iokit {

// Writes `call` and what `handle` names (nothing for 0) into the log while it is on, after the
// property dictionaries freed since the last call.
void LogCall(Call call, uint32_t handle);
// Watches `properties`, just handed out for the entry at `entry`, while the log is on, so that
// its last release shows in the log.
void LogPropertiesHandedOut(CFTypeRef properties, uint32_t entry);

}  // namespace kzr::iokit

#endif
