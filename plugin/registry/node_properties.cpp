// The node's property list: loaded from the registry entry on first use and kept by the node
// (never refreshed; a failed load is tried again on the next use), handed out as a host
// Dictionary (Properties), a wrapped CFDictionary (CFProperties) or its size (DataCount).
#include "convert/cf_object_wrappers.h"
#include "convert/dictionary_filling.h"
#include "registry/node_data.h"
#include "registry/node_members.h"

namespace {

// The node's property list, loaded when needed; the node keeps the one reference (null when the
// node has no entry or the load failed).
CFDictionaryRef NodeProperties(REALobject instance) {
  IORegistryNodeData* node = NodeData(instance);
  if (node->properties == nullptr && node->entry != IO_OBJECT_NULL) {
    CFMutableDictionaryRef loaded = nullptr;
    if (IORegistryEntryCreateCFProperties(node->entry, &loaded, nullptr, 0) == KERN_SUCCESS && loaded != nullptr) {
      node->properties = loaded;
    }
  }
  return node->properties;
}

}  // namespace

// Returns a new Dictionary the caller owns on every call, or nil.
REALobject GetProperties(REALobject instance) {
  CFDictionaryRef properties = NodeProperties(instance);
  return properties != nullptr ? FillHostDictionary(properties) : nullptr;
}

// Returns a new "CFDictionaryKZR" (else "CFObjectKZR") wrapper the caller owns, holding a retain
// of its own on the node's list itself; nil when no wrapper can be made.
REALobject GetCFProperties(REALobject instance) {
  CFDictionaryRef properties = NodeProperties(instance);
  return properties != nullptr ? NewCFObjectWrapper("CFDictionaryKZR", properties) : nullptr;
}

// The number of properties; -1 when the node has no property list.
int32_t GetDataCount(REALobject instance, int32_t) {
  CFDictionaryRef properties = NodeProperties(instance);
  return properties != nullptr ? static_cast<int32_t>(CFDictionaryGetCount(properties)) : -1;
}
