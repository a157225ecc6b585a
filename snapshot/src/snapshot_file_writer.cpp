// Writing snapshot bytes to a file.
#include <snapshot/snapshot_writer.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace kzr::snapshot {

// Replaces the file at the path with the bytes; a result of nullopt means success, a text is the
// error message.
std::optional<std::string> WriteSnapshotFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so a write that fails only here still reaches the test below.
  if (out) out.close();
  if (!out) return path + ": cannot write the file: " + std::strerror(errno);
  return std::nullopt;
}

}  // namespace kzr::snapshot
