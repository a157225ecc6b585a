// Text in and out of Core Foundation strings, as UTF-8.
#ifndef KZR_IOKIT_CF_TEXT_H
#define KZR_IOKIT_CF_TEXT_H

#include <CoreFoundation/CoreFoundation.h>

#include <string>

namespace kzr::iokit {

// The UTF-8 text of `value`; false when it is null, not a string or cannot be converted.
bool TextOfCFString(CFTypeRef value, std::string* text);

}  // namespace kzr::iokit

#endif
