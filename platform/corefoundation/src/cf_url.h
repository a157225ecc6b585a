// The CFURL object: the URL's text as a CFString it keeps, the parts of that text, and the base
// URL it is relative to (retained); with the internal calls the URL functions share.
#ifndef KZR_CF_URL_H
#define KZR_CF_URL_H

#include <string>

#include "cf_string.h"
#include "url_syntax.h"

struct __CFURL : kzr::cf::Object {
  static const kzr::cf::TypeClass kClass;

  __CFURL(__CFString* text, __CFURL* baseURL, kzr::cf::UrlParts urlParts)
      : string(text), base(baseURL), parts(std::move(urlParts)) {}
  void Finalize();

  __CFString* string;  // the text as made (URL characters only), retained
  __CFURL* base;       // retained; null for an absolute URL or one without a base
  kzr::cf::UrlParts parts;
};

namespace kzr::cf {

// Returns a new URL the caller owns for the URL text `text` (URL characters only) relative to
// `base` (retained by the URL; dropped when the text has a scheme); null when memory runs out.
__CFURL* NewURL(const std::string& text, __CFURL* base);
// The parts of the URL resolved against its chain of bases.
UrlParts AbsoluteParts(const __CFURL* url);
// Returns a new string the caller owns holding the UTF-8 `bytes`; null for bytes that are not
// UTF-8.
__CFString* NewStringFromUTF8(const std::string& bytes);

}  // namespace kzr::cf

#endif
