// A fuzz input read as a script from the front: bytes, 32-bit little-endian integers and runs
// of bytes. Past the end every read gives 0 or a shorter run, so any input is a whole script.
#ifndef KZR_FUZZ_PLUGIN_CALLS_BYTE_SCRIPT_H
#define KZR_FUZZ_PLUGIN_CALLS_BYTE_SCRIPT_H

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kzr::fuzz {

class ByteScript {
 public:
  ByteScript(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  bool AtEnd() const { return position_ >= size_; }
  uint8_t Byte() { return AtEnd() ? 0 : data_[position_++]; }
  int32_t Int32() {
    uint32_t value = 0;
    for (int shift = 0; shift < 32; shift += 8) value |= uint32_t{Byte()} << shift;
    return static_cast<int32_t>(value);
  }
  // The next `count` bytes, or as many as are left.
  std::string_view Bytes(size_t count) {
    const size_t taken = AtEnd() ? 0 : (count < size_ - position_ ? count : size_ - position_);
    std::string_view run(reinterpret_cast<const char*>(data_ + position_), taken);
    position_ += taken;
    return run;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t position_ = 0;
};

}  // namespace kzr::fuzz

#endif
