// Core Foundation objects handed to host code as instances of the wrapper classes that sibling
// plug-ins of the family register ("CFObjectKZR", "CFDictionaryKZR", "CGImageKZR", ...). This
// plug-in only ever makes such wrappers: it stores the wrapped reference, retained for the
// wrapper, at byte 24 and the family's tag at byte 32; releasing it is the sibling class's part.
#ifndef KZR_PLUGIN_CONVERT_CF_OBJECT_WRAPPERS_H
#define KZR_PLUGIN_CONVERT_CF_OBJECT_WRAPPERS_H

#include <CoreFoundation/CoreFoundation.h>

#include "frame/host_abi.h"

// A type's own retain function: returns its argument with one retain more.
typedef CFTypeRef (*WrapperRetainFunction)(CFTypeRef value);

// Returns a wrapper of class `className`, else of "CFObjectKZR", that the caller owns (one lock),
// holding a CFRetain of its own on `value`; nil when neither class can be made, the instance
// lacks the family's tag (it is unlocked again) or `value` is null. `value` stays borrowed.
REALobject NewCFObjectWrapper(const char* className, CFTypeRef value);

// Returns a wrapper of class `className` alone that the caller owns (one lock), holding the
// retain that `retain` takes on `value`; nil when the class cannot be made or `value` is null.
// The tag is written without being looked for first. `value` stays borrowed.
REALobject NewCGObjectWrapper(const char* className, CFTypeRef value, WrapperRetainFunction retain);

// Returns a wrapper the caller owns (one lock) of the class that `value`'s type calls for, or
// "CFObjectKZR" for any other type; nil for type ID 1, a null `value` or when no wrapper can be
// made. `value` stays borrowed: the wrapper takes a retain of its own.
REALobject WrapCFValue(CFTypeRef value);

#endif
