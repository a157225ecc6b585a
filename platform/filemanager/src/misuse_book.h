// The stand-in's books of misuse: records handed in that are the poison a failed call left in
// its outputs, which a caller uses only when it trusted the outputs of a failed call.
#ifndef KZR_FM_MISUSE_BOOK_H
#define KZR_FM_MISUSE_BOOK_H

#include <CoreServices/CoreServices.h>

namespace kzr::fm {

// True, after booking a misuse of `call`, when `ref` is an FSRef of the poison.
bool RefusedPoison(const FSRef* ref, const char* call);

}  // namespace kzr::fm

#endif
