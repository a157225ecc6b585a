// A bounds-checked view of a binary property list ("bplist00") that decodes objects on demand
// from the file's bytes, so that no parse tree is ever built for a whole snapshot. Every
// damaged offset, reference, length or marker raises SnapshotError.
#ifndef KZR_SNAPSHOT_BINARY_PLIST_H
#define KZR_SNAPSHOT_BINARY_PLIST_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kzr::snapshot {

using ObjectRef = uint64_t;

enum class BinaryType : uint8_t { Null, Boolean, Integer, Real, Date, Data, AsciiText, Utf16Text, Utf8Text, Uid, Array, Set, Dictionary };

// One decoded object header: its type, its element or byte count and where its payload starts
// and ends.
struct BinaryObject {
  BinaryType type = BinaryType::Null;
  uint64_t count = 0;        // bytes (data, text in code units), elements, members; payload size for scalars
  size_t payload = 0;        // offset of the payload in the file
  bool boolean = false;
  size_t end = 0;            // offset of the first byte after the object
};

class BinaryPlist {
 public:
  // True when `bytes` starts like a binary property list.
  static bool Recognises(std::string_view bytes);

  // Checks the header, the trailer (offsets and references of 1 to 8 bytes), the offset table
  // (every offset in the object area) and that no two objects share a byte; the bytes must
  // outlive the view.
  explicit BinaryPlist(std::string_view bytes);

  uint64_t ObjectCount() const { return objectCount_; }
  ObjectRef Top() const { return top_; }

  BinaryObject Object(ObjectRef ref) const;
  // The i-th element of an array or set; for a dictionary the i-th key (i < count) or the
  // value of member i - count.
  ObjectRef Element(const BinaryObject& container, uint64_t i) const;

  // Integers of 1, 2 and 4 bytes are unsigned, of 8 bytes signed; one of 16 bytes must hold an
  // unsigned or signed 64-bit value (raises otherwise). Unsigned values above INT64_MAX keep
  // their bit pattern.
  int64_t IntegerValue(const BinaryObject& object) const;
  double RealValue(const BinaryObject& object) const;  // reals and dates
  // 1 to 16 bytes; raises beyond 32 bits (an archive's UIDs are 32-bit indexes).
  uint64_t UidValue(const BinaryObject& object) const;
  std::string_view DataValue(const BinaryObject& object) const;
  // Text objects as valid UTF-8 (UTF-16 decoded; unpaired surrogates and invalid bytes as U+FFFD).
  std::string TextValue(const BinaryObject& object) const;
  // The raw bytes of an ASCII or UTF-8 text object, for comparing keys without copying.
  std::string_view NarrowText(const BinaryObject& object) const;
  static bool IsText(const BinaryObject& object);

 private:
  uint64_t ReadUnsigned(size_t offset, unsigned width) const;
  // A big-endian unsigned value of `width` bytes (up to 16), refused unless it fits in 64 bits.
  uint64_t ReadUnsigned64(size_t offset, unsigned width, const char* what) const;
  uint64_t TableEntry(ObjectRef ref) const;
  size_t ObjectOffset(ObjectRef ref) const;
  BinaryObject ObjectAt(size_t offset) const;
  size_t EndOfObjectAt(size_t offset) const;
  void CheckApart(size_t first, size_t next) const;
  bool InObjectArea(uint64_t offset) const;
  bool CheckApartInTableOrder() const;
  void CheckObjectsApart() const;
  uint64_t ReadCount(uint8_t low, size_t& cursor) const;
  void CheckPayload(size_t start, uint64_t bytes) const;

  std::string_view bytes_;
  unsigned offsetSize_ = 0;
  unsigned refSize_ = 0;
  uint64_t objectCount_ = 0;
  uint64_t top_ = 0;
  size_t offsetTable_ = 0;
};

}  // namespace kzr::snapshot

#endif
