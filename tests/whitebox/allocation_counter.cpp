// The C heap wrappers (the binary is linked with -Wl,--wrap=malloc,--wrap=calloc,--wrap=free)
// and their counts.
#include "whitebox/allocation_counter.h"

#include <cstdlib>

extern "C" {
void* __real_malloc(size_t size);
void* __real_calloc(size_t count, size_t size);
void __real_free(void* block);
}

namespace kzr::whitebox {
namespace {

struct HeapBooks {
  bool counting = false;
  size_t failingBlock = 0;
  size_t blockCount = 0;
  HeapCalls calls;
};
HeapBooks gBooks;

// Notes one block asked for; true when it is the one to refuse.
bool RefuseBlock(std::vector<size_t> HeapCalls::*kind, size_t bytes) {
  if (!gBooks.counting) return false;
  gBooks.counting = false;  // the vector's own allocation is not counted
  (gBooks.calls.*kind).push_back(bytes);
  gBooks.counting = true;
  return ++gBooks.blockCount == gBooks.failingBlock;
}

}  // namespace

HeapCallCounter::HeapCallCounter(size_t failingBlock) {
  gBooks = HeapBooks{};
  gBooks.failingBlock = failingBlock;
  gBooks.counting = true;
}

HeapCallCounter::~HeapCallCounter() { gBooks.counting = false; }

HeapCalls HeapCallCounter::Stop() {
  gBooks.counting = false;
  return gBooks.calls;
}

}  // namespace kzr::whitebox

using kzr::whitebox::HeapCalls;

extern "C" {

void* __wrap_malloc(size_t size) {
  return kzr::whitebox::RefuseBlock(&HeapCalls::blocks, size) ? nullptr : __real_malloc(size);
}

void* __wrap_calloc(size_t count, size_t size) {
  return kzr::whitebox::RefuseBlock(&HeapCalls::zeroFilledBlocks, count * size) ? nullptr
                                                                                 : __real_calloc(count, size);
}

void __wrap_free(void* block) {
  if (kzr::whitebox::gBooks.counting && block != nullptr) ++kzr::whitebox::gBooks.calls.frees;
  __real_free(block);
}

}
