// Whether a run of bytes is well-formed UTF-8, as the registry's names beyond ASCII are.
#ifndef KZR_PLUGIN_TEXT_UTF8_BYTES_H
#define KZR_PLUGIN_TEXT_UTF8_BYTES_H

#include <cstdint>

// True when the `length` bytes are well-formed UTF-8: every sequence complete and of its shortest
// form, no surrogate value (U+D800 to U+DFFF) and nothing above U+10FFFF. A length of 0 or less
// passes.
bool IsWellFormedUTF8(const void* bytes, int32_t length);

#endif
