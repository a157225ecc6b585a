// A file written in full or not at all: the text goes to a temporary file beside the target,
// which becomes the target only when Commit finds every byte written. A run that stops on the
// way (an error, an exception) removes the temporary file and leaves an earlier file as it was.
#ifndef KZR_TOOLS_KZR_IOREG_PAGE_OUTPUT_FILE_H
#define KZR_TOOLS_KZR_IOREG_PAGE_OUTPUT_FILE_H

#include <fstream>
#include <optional>
#include <string>

namespace kzr::ioreg {

class OutputFile {
 public:
  explicit OutputFile(std::string path);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Whether the temporary file could be made; the stream to write to.
  bool IsOpen() const { return stream_.is_open(); }
  std::ostream& stream() { return stream_; }

  // Moves the written file into place; the reason when it cannot (and then removes it).
  std::optional<std::string> Commit();

 private:
  std::string path_;
  std::string temporaryPath_;
  std::ofstream stream_;
  int openError_ = 0;  // errno of a temporary file that could not be made
  bool committed_ = false;
};

}  // namespace kzr::ioreg

#endif
