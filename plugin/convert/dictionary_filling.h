// Host Dictionaries filled from CF dictionaries, pair by pair, with the Dictionary's value setter
// cached for the run of pairs that go into the same Dictionary.
#ifndef KZR_PLUGIN_CONVERT_DICTIONARY_FILLING_H
#define KZR_PLUGIN_CONVERT_DICTIONARY_FILLING_H

#include <CoreFoundation/CoreFoundation.h>

#include "frame/host_abi.h"

// dictionary.Value(key) = value, as "REALLoadObjectMethod" hands it out.
typedef void (*DictionaryValueSetter)(REALobject dictionary, REALobject key, REALobject value);

// The Dictionary whose setter is cached, compared by address only and holding no lock; null
// whenever no fill is running. LastDictionarySetter always belongs to it (null when not found).
extern REALobject LastDictionary;
extern DictionaryValueSetter LastDictionarySetter;

// Borrows `dictionary`; returns a new host "Dictionary" the caller owns holding every pair
// converted by GetCFTypeAsVariant (pairs the host refuses left out), or nil when the host cannot
// make a Dictionary or the dictionary lies beyond the nesting bound. Leaves LastDictionary null.
REALobject FillHostDictionary(CFDictionaryRef dictionary);

// Adds one pair to the Dictionary `context`: converts the value, then the key, stores both
// through the cached setter and gives up its own locks on them. Borrows `key` and `value`.
void MyCFDictionaryApplierFunction(const void* key, const void* value, void* context);

#endif
