// rbText: the text of a host string as NUL-terminated UTF-8 for plug-in code, made on the stack
// from a host string that host code passed in. ASCII text is used where it lies in the host
// string's own storage; any conversion is made on the first GetUTF8 call and kept. Text not
// followed by a zero byte is copied: short text (plane and class names) into the reader itself,
// longer text into a heap block.
#ifndef KZR_PLUGIN_TEXT_RB_TEXT_H
#define KZR_PLUGIN_TEXT_RB_TEXT_H

#include <cstdint>

#include "frame/host_abi.h"

class rbText {
 public:
  // Takes a lock of its own on `text` (NULL allowed: the text is empty); the caller keeps its own,
  // which on a host without "REALLockString" is the only one while the reader reads.
  explicit rbText(REALstring text);
  // Unlocks the held and the converted string, hands back the host's string data, frees the copy.
  ~rbText();
  rbText(const rbText&) = delete;
  rbText& operator=(const rbText&) = delete;

  // The text as a C string, never NULL, owned by the reader and valid until it is destroyed;
  // empty when the host string is empty or cannot be read as UTF-8.
  const char* GetUTF8();

 private:
  static constexpr int32_t kNotComputed = -1;
  // Room for the copy of a text of up to 124 bytes and its four zero bytes; more than any plane
  // name or I/O Kit class name (io_name_t) needs.
  static constexpr int32_t kShortCopyBytes = 128;

  bool ShareHeldTextIfASCII();
  void RebuildAsMacRoman();
  void ComputeUTF8();
  void ReadHostStringData();
  void ReadConvertedString();
  void TerminateText();
  void UseText(const char* bytes, int32_t length);

  REALstring held_ = nullptr;       // the string read, or NULL
  bool ownsHeld_ = false;           // held_ carries a lock of the reader's, given up at the end
  REALstring converted_ = nullptr;  // UTF-8 conversion of an older host, one lock, or NULL
  int32_t length_ = 0;              // bytes of text_, or kNotComputed
  const char* text_;
  char* copy_ = nullptr;  // a longer text_ followed by four zero bytes, from calloc
  char shortCopy_[kShortCopyBytes];  // a short text_ followed by four zero bytes
  REALstringData stringData_ = {};
  bool holdsStringData_ = false;  // stringData_ was filled by the host and goes back to it
};

#endif
