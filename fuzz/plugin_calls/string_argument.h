// String arguments as host code may pass them to Root and MatchingServices: nil, or arbitrary
// bytes tagged with one of the host's encodings, with or without a zero byte after the text.
#ifndef KZR_FUZZ_PLUGIN_CALLS_STRING_ARGUMENT_H
#define KZR_FUZZ_PLUGIN_CALLS_STRING_ARGUMENT_H

#include <string>

#include "api/value.h"
#include "plugin_calls/byte_script.h"

namespace kzr::fuzz {

// Reads a flags byte (bits 0-2: the encoding, bit 3: no zero byte after the text, bit 4: nil),
// a length byte and that many bytes of text, and makes the string; the value holds its one lock.
// `described` gets the argument as the trace shows it.
host::Value ReadStringArgument(ByteScript& script, std::string& described);

}  // namespace kzr::fuzz

#endif
