// A folder of a test's own under the system's temporary directory, removed with everything in it
// (at any depth) when the test ends; with makers of files, folders, links and folders nested so
// deep that their paths pass the system's path limit.
#ifndef KZR_TESTS_SUPPORT_FILES_TEMPORARY_FOLDER_H
#define KZR_TESTS_SUPPORT_FILES_TEMPORARY_FOLDER_H

#include <cstddef>
#include <string>

namespace kzr::files {

class TemporaryFolder {
 public:
  // Throws std::runtime_error when the folder cannot be made.
  TemporaryFolder();
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  // The folder's absolute path, symbolic links resolved, without a trailing "/".
  const std::string& path() const { return path_; }
  // The absolute path of `relative` inside the folder (nothing is made).
  std::string PathOf(const std::string& relative) const;

  // Each makes `relative` (its parent must exist) and returns its absolute path; throws
  // std::runtime_error on failure.
  std::string MakeFile(const std::string& relative, const std::string& contents = "");
  std::string MakeFolder(const std::string& relative);
  std::string MakeLink(const std::string& relative, const std::string& target);

  // Makes folders named `component` inside each other, starting in the folder, until the path
  // of the innermost is at least `minimumBytes` long; returns that path. Throws on failure.
  std::string MakeDeepFolder(const std::string& component, size_t minimumBytes);
  // Makes the file `name` inside the folder at `deepPath` (of any length) and returns its path.
  std::string MakeFileIn(const std::string& deepPath, const std::string& name);

 private:
  std::string path_;
};

}  // namespace kzr::files

#endif
