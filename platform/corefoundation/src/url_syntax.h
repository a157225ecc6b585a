// The generic URL syntax that CFURL works on: splitting a URL's text into scheme, authority,
// path, query and fragment and joining them again, resolving a reference against a base,
// checking and adding percent-escapes, and taking them out again.
#ifndef KZR_CF_URL_SYNTAX_H
#define KZR_CF_URL_SYNTAX_H

#include <optional>
#include <string>

namespace kzr::cf {

struct UrlParts {
  std::optional<std::string> scheme;     // without its ":"
  std::optional<std::string> authority;  // without its "//"
  std::string path;                      // escaped, as written
  std::optional<std::string> query;      // without its "?"
  std::optional<std::string> fragment;   // without its "#"
};

UrlParts SplitUrl(const std::string& text);
std::string JoinUrl(const UrlParts& parts);

// The target of `reference` relative to the absolute `base`, dot segments removed.
UrlParts ResolveReference(const UrlParts& reference, const UrlParts& base);

// True when `text` holds only characters a URL may hold and every "%" starts an escape of two
// hexadecimal digits.
bool IsUrlText(const std::string& text);
// `text` with each byte that a URL may not hold, and each "%" that starts no escape, escaped.
std::string EscapeForUrl(const std::string& text);
// `bytes` of a file system path as a URL path: each byte beyond a path's characters escaped.
std::string EscapePath(const std::string& bytes);
// The bytes that `text` stands for, escapes taken out; false for a malformed escape.
bool Unescape(const std::string& text, std::string* bytes);

// ASCII case-insensitive equality, as schemes and host names compare.
bool SameAsciiText(const std::string& a, const char* b);

}  // namespace kzr::cf

#endif
