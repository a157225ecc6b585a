// The two ways the host builds a string for the plug-in: a copy of the bytes tagged afterwards,
// and a build with an encoding followed by a conversion to UTF-8.
#include "text/host_string_routes.h"

#include <CoreFoundation/CoreFoundation.h>

#include "frame/host_calls.h"
#include "text/owned_blocks.h"

REALstring BuildTaggedString(const void* data, int32_t length, uint32_t encoding) {
  REALstring string = originalREALBuildString(data, length);
  if (string != nullptr) REALSetStringEncoding(string, encoding);
  return string;
}

// Unlocks the string built in `encoding` once its UTF-8 conversion is made (also when the host
// throws); a NULL build is handed to the conversion all the same.
REALstring BuildStringAsUTF8(const void* data, int32_t length, uint32_t encoding) {
  OwnedHostString built(REALBuildStringWithEncoding(data, length, encoding));
  return REALConvertString(built.get(), kCFStringEncodingUTF8);
}
