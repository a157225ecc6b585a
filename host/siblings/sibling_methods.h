// The methods the family's sibling classes offer host code for reading what they wrap, as host
// code declares and calls them:
//   CFStringKZR      "StringValue as String": the text (nil when the wrapper holds no CFString)
//   CFDictionaryKZR  "Count as Integer": the number of pairs (0 when it holds no CFDictionary)
//                    "Value(key as CFObjectKZR) as Variant": the value under the CF reference the
//                    key wrapper holds, nil when there is none, converted as these classes hand CF
//                    values to host code: a CFString as a String Variant, an integer CFNumber as
//                    an Int64 Variant and a real one as a Double Variant, a CFBoolean as a Boolean
//                    Variant, a CFDictionary as a new "CFDictionaryKZR" and anything else as a new
//                    "CFObjectKZR", each wrapper with its own retain.
// Their calls are counted under "CFStringKZR.StringValue", "CFDictionaryKZR.Count" and
// "CFDictionaryKZR.Value".
#ifndef KZR_HOST_SIBLINGS_SIBLING_METHODS_H
#define KZR_HOST_SIBLINGS_SIBLING_METHODS_H

#include <vector>

#include "objects/host_class.h"

namespace kzr::host {

// The methods of the sibling class of that name; none for the classes that offer none here.
std::vector<HostMethod> SiblingMethodsOf(const char* className);

}  // namespace kzr::host

#endif
