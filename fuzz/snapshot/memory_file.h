// A file in memory (memfd) that the snapshot loader opens by path like any snapshot file, so that
// each fuzz input is read exactly as a file on disk would be, without touching the disk.
#ifndef KZR_FUZZ_SNAPSHOT_MEMORY_FILE_H
#define KZR_FUZZ_SNAPSHOT_MEMORY_FILE_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace kzr::fuzz {

class MemoryFile {
 public:
  // Opens the file; aborts when the system cannot make one.
  MemoryFile();
  ~MemoryFile();
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  // The path under which the loader finds the file ("/proc/self/fd/N").
  const std::string& path() const { return path_; }
  // Replaces the file's content by `size` bytes at `data`; aborts when it cannot be written.
  void Fill(const uint8_t* data, size_t size);

 private:
  int descriptor_;
  std::string path_;
};

}  // namespace kzr::fuzz

#endif
