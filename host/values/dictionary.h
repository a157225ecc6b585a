// The host class "Dictionary": pairs of host objects (nil keys and values included) kept in the
// order of their first assignment, each key and value with a lock of the Dictionary's own. Its
// setter "Value(key As Variant, Assigns _value As Variant)" is handed out by
// "REALLoadObjectMethod" and counted under "Dictionary.Value".
//
// A key assigned again replaces the value in place and keeps the first key object. Keys are the
// same when they are the same object, both nil, or Variants of the same kind and value (String
// Variants: the same bytes in the same encoding, so case counts); other objects only by identity.
#ifndef KZR_HOST_VALUES_DICTIONARY_H
#define KZR_HOST_VALUES_DICTIONARY_H

#include <utility>
#include <vector>

#include "host_state.h"

namespace kzr::host {

struct HostObject;

void AddDictionaryClass(HostState& state);

bool IsDictionary(const HostObject* object);
// The pairs of a live Dictionary in order, borrowed (no lock added); empty for anything else.
std::vector<std::pair<HostObject*, HostObject*>> DictionaryPairsOf(HostObject* dictionary);

}  // namespace kzr::host

#endif
