// A node's CFProperties read as a sibling plug-in of the family reads the wrapper it is handed:
// the Core Foundation reference at byte 24 of the "CFDictionaryKZR" (or "CFObjectKZR") object,
// taken only where the family's tag stands at byte 32; any sibling wrapper's reference alike.
#ifndef KZR_TOOLS_KZR_IOREG_READER_NODE_CF_PROPERTIES_H
#define KZR_TOOLS_KZR_IOREG_READER_NODE_CF_PROPERTIES_H

#include <CoreFoundation/CoreFoundation.h>

#include "reader/registry_reader.h"

namespace kzr::ioreg {

// The Core Foundation reference of a sibling wrapper (borrowed: the wrapper holds its retain);
// null where the family's tag is missing.
CFTypeRef WrappedReference(const host::ObjectRef& wrapper);

// Holds the wrapper, and with it the wrapper's retain of the dictionary, while it lives.
class NodeCFProperties {
 public:
  NodeCFProperties(RegistryReader& reader, const host::ObjectRef& node);

  // The entry's property dictionary; null when the member gave nil or a wrapper of no dictionary.
  CFDictionaryRef dictionary() const { return dictionary_; }

 private:
  host::ObjectRef wrapper_;
  CFDictionaryRef dictionary_ = nullptr;
};

}  // namespace kzr::ioreg

#endif
