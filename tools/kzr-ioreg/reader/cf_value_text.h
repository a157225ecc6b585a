// Core Foundation values as ioreg's text shows them after `"key" = `: "text", numbers unsigned
// in decimal (or 0x... hex), Yes and No, data as <"text"> when it holds printable text and as
// <hex> otherwise, (a,b) arrays, [a,b] sets and {"k"=v} dictionaries inline, in their own order.
// What ioreg cannot print (a null, a type it does not know, text that does not convert) shows as
// nothing. Reals and dates, which ioreg never meets in a registry, show in the forms the
// snapshot loader reads: 1.5, <date 1.5>.
#ifndef KZR_TOOLS_KZR_IOREG_READER_CF_VALUE_TEXT_H
#define KZR_TOOLS_KZR_IOREG_READER_CF_VALUE_TEXT_H

#include <CoreFoundation/CoreFoundation.h>

#include <string>

namespace kzr::ioreg {

// Appends `value` (borrowed) as ioreg shows it; `hex`: numbers and data in hex, as -x asks.
void AppendIoregValue(std::string& out, CFTypeRef value, bool hex);

}  // namespace kzr::ioreg

#endif
