// The CFString object: UTF-16 text, with an ASCII copy made on demand for CFStringGetCStringPtr;
// and the string-making calls that other parts of the stand-in share.
#ifndef KZR_CF_STRING_H
#define KZR_CF_STRING_H

#include <string>

#include "object.h"

struct __CFString : kzr::cf::Object {
  static const kzr::cf::TypeClass kClass;

  explicit __CFString(std::u16string initial) : text(std::move(initial)) {}
  void Finalize();
  // Replaces the text (of a mutable string) and forgets the ASCII copy.
  void ReplaceText(std::u16string replacement);
  // The text as a NUL-terminated ASCII copy kept with the string; null unless all of it is ASCII.
  const char* AsciiText();
  // The hash of the text, worked out once and kept until the text changes.
  CFHashCode TextHash() const;

  std::u16string text;

 private:
  enum class Ascii : uint8_t { kUnknown, kYes, kNo };
  Ascii ascii_ = Ascii::kUnknown;
  std::string asciiText_;
  mutable bool hashed_ = false;
  mutable CFHashCode hash_ = 0;
};

namespace kzr::cf {

// Returns a new immutable string the caller owns, or an immutable `string` itself with one retain
// more; null when memory runs out.
__CFString* CopyString(__CFString* string);

}  // namespace kzr::cf

#endif
