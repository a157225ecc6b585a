// A text's lines, as tests compare what a command printed or a file holds line by line.
#ifndef KZR_TESTS_SUPPORT_TEXT_LINES_H
#define KZR_TESTS_SUPPORT_TEXT_LINES_H

#include <sstream>
#include <string>
#include <vector>

namespace kzr {

// The lines of `text`, without their line ends; a last line end starts no empty line.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace kzr

#endif
