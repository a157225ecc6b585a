// Counts the C heap calls of the code linked into the white-box test binary (the plug-in's
// sources and the host stand-in among it), which reach the C library through wrappers, and can
// make one of them fail. Calls made inside shared libraries (the C++ runtime's operator new, the
// Core Foundation stand-in) do not pass here.
#ifndef KZR_TESTS_WHITEBOX_ALLOCATION_COUNTER_H
#define KZR_TESTS_WHITEBOX_ALLOCATION_COUNTER_H

#include <cstddef>
#include <vector>

namespace kzr::whitebox {

// Sizes in bytes of the blocks asked for, in order, by malloc and (count times size) by calloc.
struct HeapCalls {
  std::vector<size_t> blocks;
  std::vector<size_t> zeroFilledBlocks;
  size_t frees = 0;
  bool empty() const { return blocks.empty() && zeroFilledBlocks.empty() && frees == 0; }
};

// Counts heap calls from construction until Stop or the end of the scope. With `failingBlock`
// n > 0 the n-th block asked for (of either kind) is refused.
class HeapCallCounter {
 public:
  explicit HeapCallCounter(size_t failingBlock = 0);
  ~HeapCallCounter();
  HeapCallCounter(const HeapCallCounter&) = delete;
  HeapCallCounter& operator=(const HeapCallCounter&) = delete;
  HeapCalls Stop();
};

}  // namespace kzr::whitebox

#endif
