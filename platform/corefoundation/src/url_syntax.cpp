// URL syntax after the generic rules for URIs: the five parts, resolution of references with
// dot segments removed, and the character classes that decide what is escaped.
#include "url_syntax.h"

#include <cctype>
#include <cstring>

namespace kzr::cf {
namespace {

// Cuts a URL's text into parts, joins parts back into text, and resolves a reference's parts
// against a base's, with helpers that escape and unescape bytes. SplitUrl strips marks from both
// ends of the text, so what remains is the path. ResolveReference works on such parts and sends a
// path through RemoveDotSegments unless it takes the base's path whole. The escaping calls share
// one set of character classes but treat "%" differently. No state is kept between calls.
bool IsUnreserved(unsigned char c) { return std::isalnum(c) || std::strchr("-._~", c) != nullptr; }
bool IsSubDelimiter(unsigned char c) { return c != 0 && std::strchr("!$&'()*+,;=", c) != nullptr; }
bool IsPathCharacter(unsigned char c) {
  return IsUnreserved(c) || IsSubDelimiter(c) || c == ':' || c == '@' || c == '/';
}
bool IsUrlCharacter(unsigned char c) { return IsPathCharacter(c) || (c != 0 && std::strchr("?#[]%", c) != nullptr); }

bool IsEscapeAt(const std::string& text, size_t at) {
  return at + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[at + 1])) &&
         std::isxdigit(static_cast<unsigned char>(text[at + 2]));
}

// Expects a hexadecimal digit, which Unescape ensures by calling IsEscapeAt first; "F" is lowered
// to "f" and gives 5 + 10 = 15.
int HexValue(char digit) {
  return std::isdigit(static_cast<unsigned char>(digit)) ? digit - '0' : std::tolower(digit) - 'a' + 10;
}

void AppendEscaped(unsigned char byte, std::string* out) {
  static const char kHex[] = "0123456789ABCDEF";
  out->push_back('%');
  out->push_back(kHex[byte >> 4]);
  out->push_back(kHex[byte & 0xF]);
}

// The length of a scheme at the start of `text` (followed by ":"), or 0.
size_t SchemeLength(const std::string& text) {
  if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0]))) return 0;
  size_t length = 1;
  while (length < text.size() &&
         (std::isalnum(static_cast<unsigned char>(text[length])) || std::strchr("+.-", text[length]) != nullptr)) {
    ++length;
  }
  return length < text.size() && text[length] == ':' ? length : 0;
}

// Cuts what follows `mark` off `rest` into `part`.
void TakeTail(std::string* rest, char mark, std::optional<std::string>* part) {
  size_t at = rest->find(mark);
  // Leaving `part` unset keeps a missing part apart from an empty one: "a" has no query, while
  // "a?" has an empty query.
  if (at == std::string::npos) return;
  *part = rest->substr(at + 1);
  rest->erase(at);
}

// A relative path replaces whatever follows the base's last "/": base "/a/b/c" with "d" gives
// "/a/b/d". A base with an authority but no path counts as the root, so that the result still
// starts with "/".
std::string MergePaths(const UrlParts& base, const std::string& path) {
  if (base.authority && base.path.empty()) return "/" + path;
  size_t slash = base.path.rfind('/');
  return slash == std::string::npos ? path : base.path.substr(0, slash + 1) + path;
}

// Removes the last segment (and its "/") of `output`.
void DropLastSegment(std::string* output) {
  size_t slash = output->rfind('/');
  // With no "/" left the whole output goes, so ".." can't climb above the root: "/../a" becomes
  // "/a".
  output->erase(slash == std::string::npos ? 0 : slash);
}

// Each pass either shortens the input or moves one segment to the output. For "/a/b/../c", "/a"
// and "/b" are moved, "/../c" turns into "/c" while "/b" is dropped again, and the result is
// "/a/c".
std::string RemoveDotSegments(std::string input) {
  std::string output;
  while (!input.empty()) {
    if (input.rfind("../", 0) == 0 || input.rfind("./", 0) == 0) {
      input.erase(0, input[1] == '/' ? 2 : 3);
    } else if (input.rfind("/./", 0) == 0 || input == "/.") {
      input.replace(0, input == "/." ? 2 : 3, "/");
    } else if (input.rfind("/../", 0) == 0 || input == "/..") {
      input.replace(0, input == "/.." ? 3 : 4, "/");
      DropLastSegment(&output);
    } else if (input == "." || input == "..") {
      input.clear();
    } else {
      // The search starts at 1 so that a leading "/" travels with its segment; from 0 it would
      // find that same "/" and move nothing, and the loop would not end.
      size_t next = input.find('/', 1);
      if (next == std::string::npos) next = input.size();
      output += input.substr(0, next);
      input.erase(0, next);
    }
  }
  return output;
}

}  // namespace

UrlParts SplitUrl(const std::string& text) {
  UrlParts parts;
  std::string rest = text;
  // The fragment must go first, since a "?" after "#" belongs to the fragment: "a#b?c" has the
  // fragment "b?c" and no query.
  TakeTail(&rest, '#', &parts.fragment);
  TakeTail(&rest, '?', &parts.query);
  if (size_t length = SchemeLength(rest)) {
    parts.scheme = rest.substr(0, length);
    rest.erase(0, length + 1);
  }
  if (rest.rfind("//", 0) == 0) {
    // Query and fragment are already cut off, so only a "/" or the end of the text can close the
    // authority.
    size_t end = rest.find('/', 2);
    if (end == std::string::npos) end = rest.size();
    parts.authority = rest.substr(2, end - 2);
    rest.erase(0, end);
  }
  parts.path = rest;
  return parts;
}

std::string JoinUrl(const UrlParts& parts) {
  std::string text;
  if (parts.scheme) text += *parts.scheme + ":";
  if (parts.authority) text += "//" + *parts.authority;
  text += parts.path;
  if (parts.query) text += "?" + *parts.query;
  if (parts.fragment) text += "#" + *parts.fragment;
  return text;
}

UrlParts ResolveReference(const UrlParts& reference, const UrlParts& base) {
  if (reference.scheme) {
    UrlParts target = reference;
    target.path = RemoveDotSegments(reference.path);
    return target;
  }
  UrlParts target;
  target.scheme = base.scheme;
  target.fragment = reference.fragment;
  if (reference.authority) {
    target.authority = reference.authority;
    target.path = RemoveDotSegments(reference.path);
    target.query = reference.query;
    return target;
  }
  target.authority = base.authority;
  if (reference.path.empty()) {
    target.path = base.path;
    // An empty path refers to the base document itself, so the base's query stays unless the
    // reference brings its own, even an empty one.
    target.query = reference.query ? reference.query : base.query;
    return target;
  }
  target.path = RemoveDotSegments(reference.path[0] == '/' ? reference.path : MergePaths(base, reference.path));
  target.query = reference.query;
  return target;
}

bool IsUrlText(const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (!IsUrlCharacter(static_cast<unsigned char>(text[i])) || (text[i] == '%' && !IsEscapeAt(text, i))) return false;
  }
  return true;
}

std::string EscapeForUrl(const std::string& text) {
  std::string escaped;
  for (size_t i = 0; i < text.size(); ++i) {
    auto byte = static_cast<unsigned char>(text[i]);
    // Existing escapes are kept, so escaping a second time changes nothing: "a b%2" becomes
    // "a%20b%252", and stays that way.
    bool keep = IsUrlCharacter(byte) && (byte != '%' || IsEscapeAt(text, i));
    if (keep) {
      escaped.push_back(text[i]);
    } else {
      AppendEscaped(byte, &escaped);
    }
  }
  return escaped;
}

std::string EscapePath(const std::string& bytes) {
  std::string escaped;
  for (char c : bytes) {
    auto byte = static_cast<unsigned char>(c);
    // Here "%" is an ordinary byte of a file name and is escaped too, as are "?" and "#", which
    // would otherwise end the path: "50%20" becomes "50%2520".
    if (IsPathCharacter(byte)) {
      escaped.push_back(c);
    } else {
      AppendEscaped(byte, &escaped);
    }
  }
  return escaped;
}

bool Unescape(const std::string& text, std::string* bytes) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out.push_back(text[i]);
      continue;
    }
    // Results gather in `out`, so a malformed escape leaves the caller's `bytes` untouched.
    if (!IsEscapeAt(text, i)) return false;
    out.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
    i += 2;
  }
  *bytes = std::move(out);
  return true;
}

bool SameAsciiText(const std::string& a, const char* b) {
  size_t length = std::strlen(b);
  if (a.size() != length) return false;
  for (size_t i = 0; i < length; ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

}  // namespace kzr::cf
