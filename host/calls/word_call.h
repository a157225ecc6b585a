// Calling a plug-in function the way the i386 host does: cdecl, every argument pushed as 32-bit
// words (a double or Int64 as two, low word first), the result taken from eax, edx:eax or st(0).
#ifndef KZR_HOST_CALLS_WORD_CALL_H
#define KZR_HOST_CALLS_WORD_CALL_H

#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace kzr::host {

enum class ResultRegister {
  kNone,    // nothing returned (eax is ignored)
  kEax,     // a word, a pointer, a Boolean in al
  kEdxEax,  // a 64-bit integer
  kSt0Double,
  kSt0Single,
};

struct WordCallResult {
  uint64_t bits = 0;  // eax, or edx:eax
  double real = 0.0;  // st(0)
};

constexpr size_t kMostCallWords = 16;

// The argument words of one call, gathered in place: more than kMostCallWords are counted but
// not kept, and CallWithWords refuses them.
class CallWords {
 public:
  CallWords() = default;
  CallWords(std::initializer_list<uint32_t> words) {
    for (uint32_t word : words) push_back(word);
  }
  void push_back(uint32_t word) {
    if (count_ < kMostCallWords) words_[count_] = word;
    ++count_;
  }
  const uint32_t* data() const { return words_; }
  size_t size() const { return count_; }

 private:
  uint32_t words_[kMostCallWords] = {};
  size_t count_ = 0;
};

// Calls `function` with `words` (at most kMostCallWords) and reads the result register.
WordCallResult CallWithWords(void* function, const CallWords& words, ResultRegister result);

}  // namespace kzr::host

#endif
