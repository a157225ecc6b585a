// A stream buffer for the JSON that a page carries inside a <script type="application/json">
// element: it passes JSON through to another buffer and writes "<", ">" and "&" as \u003c,
// \u003e and \u0026, and U+2028 and U+2029 as \u2028 and \u2029. In JSON these characters occur
// only inside strings, where the escapes stand for the same text, so the data reads back equal;
// and no text in it can end the script element ("</script>"), open a comment ("<!--") or end a
// line for a script reader.
#ifndef KZR_TOOLS_KZR_IOREG_PAGE_SCRIPT_DATA_STREAM_H
#define KZR_TOOLS_KZR_IOREG_PAGE_SCRIPT_DATA_STREAM_H

#include <streambuf>
#include <string>

namespace kzr::ioreg {

class ScriptDataBuffer : public std::streambuf {
 public:
  // `target` is borrowed and must outlive this buffer.
  explicit ScriptDataBuffer(std::streambuf* target) : target_(target) {}
  ~ScriptDataBuffer() override;

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* text, std::streamsize count) override;
  int sync() override;

 private:
  void Put(char byte);
  void Write(const std::string& text);
  void FlushHeld();

  std::streambuf* target_;
  std::string held_;  // the start of a possible U+2028 or U+2029 ("\xE2" or "\xE2\x80")
  bool failed_ = false;
};

}  // namespace kzr::ioreg

#endif
