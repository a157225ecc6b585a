// The memfd behind MemoryFile.
#include "snapshot/memory_file.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace kzr::fuzz {
namespace {

// Keeps one memfd open for the object's lifetime, so its /proc path names the file only that long;
// a failing setup or write prints the system error and aborts.
[[noreturn]] void Fatal(const char* what) {
  std::perror(what);
  std::abort();
}

}  // namespace

MemoryFile::MemoryFile() : descriptor_(memfd_create("fuzz-snapshot", MFD_CLOEXEC)) {
  if (descriptor_ < 0) Fatal("memfd_create");
  path_ = "/proc/self/fd/" + std::to_string(descriptor_);
}

MemoryFile::~MemoryFile() { close(descriptor_); }

void MemoryFile::Fill(const uint8_t* data, size_t size) {
  // Emptying first drops the tail of a longer earlier input; pwrite may write less than asked,
  // hence the loop.
  if (ftruncate(descriptor_, 0) != 0) Fatal("ftruncate");
  size_t written = 0;
  while (written < size) {
    const ssize_t now = pwrite(descriptor_, data + written, size - written, static_cast<off_t>(written));
    if (now <= 0) Fatal("pwrite");
    written += static_cast<size_t>(now);
  }
}

}  // namespace kzr::fuzz
