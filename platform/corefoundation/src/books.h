// The stand-in's books, inside: which pointers are objects, which of those are freed, and the
// quarantine that keeps freed objects' memory from reuse so that late releases are recognised.
#ifndef KZR_CF_BOOKS_H
#define KZR_CF_BOOKS_H

#include "object.h"

namespace kzr::cf {

// Whether the lean books are kept (SetLeanBooks in CFStandIn.h).
extern bool gLeanBooks;

// The object at `ref` (live, static or freed and still in the quarantine), or null.
Object* FindKnown(const void* ref);
// Takes a finalized object out of the live count into the quarantine; the oldest quarantined
// objects beyond the limit are destroyed and forgotten.
void Bury(Object* object);

}  // namespace kzr::cf

#endif
