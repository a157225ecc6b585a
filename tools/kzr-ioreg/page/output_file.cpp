// Writing a file through a temporary one beside it, renamed into place once complete.
#include "page/output_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kzr::ioreg {

// The temporary file is made with mkstemp beside the target, so that the rename stays on one
// file system and never meets a file of another run; it gets the mode a new file would get.
OutputFile::OutputFile(std::string path) : path_(std::move(path)) {
  std::string pattern = path_ + ".XXXXXX";
  const int descriptor = mkstemp(pattern.data());
  if (descriptor < 0) {
    openError_ = errno;
    return;
  }
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(descriptor, 0666 & ~mask);
  close(descriptor);
  temporaryPath_ = pattern;
  stream_.open(temporaryPath_, std::ios::binary | std::ios::trunc);
}

OutputFile::~OutputFile() {
  if (!committed_ && !temporaryPath_.empty()) std::remove(temporaryPath_.c_str());
}

std::optional<std::string> OutputFile::Commit() {
  if (!stream_.is_open()) return "cannot write " + path_ + ": " + std::strerror(openError_ ? openError_ : EIO);
  stream_.close();
  if (stream_.fail()) return "cannot write " + path_;
  if (std::rename(temporaryPath_.c_str(), path_.c_str()) != 0) {
    return "cannot write " + path_ + ": " + std::strerror(errno);
  }
  committed_ = true;
  return std::nullopt;
}

}  // namespace kzr::ioreg
