// A stream buffer that only counts the bytes it is given, for benchmarks that measure what a
// writer writes without keeping it.
#ifndef KZR_BENCH_SUPPORT_COUNTING_BUFFER_H
#define KZR_BENCH_SUPPORT_COUNTING_BUFFER_H

#include <cstddef>
#include <streambuf>

namespace kzr::bench {

class CountingBuffer : public std::streambuf {
 public:
  size_t count() const { return count_; }

 protected:
  std::streamsize xsputn(const char*, std::streamsize n) override {
    count_ += static_cast<size_t>(n);
    return n;
  }
  int_type overflow(int_type c) override {
    ++count_;
    return c;
  }

 private:
  size_t count_ = 0;
};

}  // namespace kzr::bench

#endif
