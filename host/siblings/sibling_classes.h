// Stand-ins for the wrapper classes that sibling plug-ins of the family register: 12 bytes of
// instance data (the CF reference at byte 24, the sibling's word at 28, the tag 0x52424346 at
// 32 written by the constructor); the destructor releases the reference when one is set. The
// reading methods of "CFStringKZR" and "CFDictionaryKZR" are in sibling_methods.h.
#ifndef KZR_HOST_SIBLINGS_SIBLING_CLASSES_H
#define KZR_HOST_SIBLINGS_SIBLING_CLASSES_H

#include <cstddef>

#include "host_state.h"

namespace kzr::host {

// Every wrapper class of the family, "CFObjectKZR" first.
extern const char* const kSiblingClassNames[];
extern const size_t kSiblingClassCount;

// Adds the sibling classes `state.config.siblings` asks for.
void AddSiblingClasses(HostState& state);

}  // namespace kzr::host

#endif
