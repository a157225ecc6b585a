// CFURL and the file system: URLs of POSIX paths, a URL's last path component and its parent
// URL (both worked out on the URL's own text, relative URLs staying relative), its POSIX path,
// and the FSRef of the object it names.
#include <CoreServices/CoreServices.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "calls.h"
#include "cf_url.h"
#include "text_encodings.h"

namespace {

// The URL text of the working directory as a directory; empty when it cannot be had.
std::string WorkingDirectoryURL() {
  std::vector<char> buffer(4096);
  while (!getcwd(buffer.data(), buffer.size())) {
    if (errno != ERANGE || buffer.size() > (1u << 24)) return std::string();
    buffer.resize(buffer.size() * 2);
  }
  std::string path = buffer.data();
  return "file://" + kzr::cf::EscapePath(path == "/" ? path : path + "/");
}

// The decoded bytes of a file URL's path (resolved against its bases when asked); false for
// other schemes, hosts other than the local one, malformed escapes, a zero byte or no path.
bool FileSystemPath(const __CFURL* url, bool resolveAgainstBase, std::string* path) {
  kzr::cf::UrlParts absolute = kzr::cf::AbsoluteParts(url);
  const kzr::cf::UrlParts& parts = resolveAgainstBase ? absolute : url->parts;
  bool local =
      !absolute.authority || absolute.authority->empty() || kzr::cf::SameAsciiText(*absolute.authority, "localhost");
  if (!absolute.scheme || !kzr::cf::SameAsciiText(*absolute.scheme, "file") || !local) return false;
  if (!kzr::cf::Unescape(parts.path, path) || path->empty() || path->find('\0') != std::string::npos) return false;
  if (path->size() > 1 && path->back() == '/') path->pop_back();
  return true;
}

// Where the last component of a URL path starts and ends (a trailing "/" left out).
void LastComponentRange(const std::string& path, size_t* start, size_t* end) {
  *end = path.size() > 1 && path.back() == '/' ? path.size() - 1 : path.size();
  size_t slash = *end == 0 ? std::string::npos : path.rfind('/', *end - 1);
  *start = slash == std::string::npos ? 0 : slash + 1;
}

// The path of the URL path's parent: its last component cut off, or "../" added after a root,
// "." or "..".
std::string ParentURLPath(const std::string& path) {
  size_t start = 0, end = 0;
  LastComponentRange(path, &start, &end);
  std::string last = path.substr(start, end - start);
  if (!last.empty() && last != "." && last != "..") return start == 0 ? "./" : path.substr(0, start);
  bool endsInSlash = end > 0 && path[end - 1] == '/';
  return path.substr(0, end) + (endsInSlash ? "../" : "/../");
}

}  // namespace

extern "C" {

// Returns a new file URL the caller owns; a relative path is made relative to the working
// directory. NULL for an empty path or a path style other than POSIX.
CFURLRef CFURLCreateWithFileSystemPath(CFAllocatorRef, CFStringRef filePath, CFURLPathStyle pathStyle,
                                       Boolean isDirectory) {
  KZR_CF_FAILABLE_CALL(nullptr);
  const __CFString* string = kzr::cf::Use<__CFString>(filePath, __func__);
  std::string path;
  if (!string || pathStyle != kCFURLPOSIXPathStyle ||
      !kzr::cf::EncodeText(string->text, kCFStringEncodingUTF8, &path) || path.empty()) {
    return nullptr;
  }
  if (isDirectory && path.back() != '/') path += '/';
  if (path[0] == '/') return kzr::cf::NewURL("file://" + kzr::cf::EscapePath(path), nullptr);
  std::string directory = WorkingDirectoryURL();
  __CFURL* base = directory.empty() ? nullptr : kzr::cf::NewURL(directory, nullptr);
  if (!base) return nullptr;
  __CFURL* url = kzr::cf::NewURL(kzr::cf::EscapePath(path), base);
  kzr::cf::Release(base, __func__);
  return url;
}

// Returns a new string the caller owns: the last component of the URL's own path with escapes
// taken out ("/" for a root, "" for no path); NULL when the path does not decode to UTF-8.
CFStringRef CFURLCopyLastPathComponent(CFURLRef url) {
  KZR_CF_FAILABLE_CALL(nullptr);
  const __CFURL* live = kzr::cf::Use<__CFURL>(url, __func__);
  std::string path;
  if (!live || !kzr::cf::Unescape(live->parts.path, &path)) return nullptr;
  size_t start = 0, end = 0;
  LastComponentRange(path, &start, &end);
  return kzr::cf::NewStringFromUTF8(path == "/" ? path : path.substr(start, end - start));
}

// Returns a new URL the caller owns, with the same base, whose path is that of `url` without its
// last component (query and fragment dropped); NULL for a URL without a path.
CFURLRef CFURLCreateCopyDeletingLastPathComponent(CFAllocatorRef, CFURLRef url) {
  KZR_CF_FAILABLE_CALL(nullptr);
  __CFURL* live = kzr::cf::Use<__CFURL>(url, __func__);
  if (!live || live->parts.path.empty()) return nullptr;
  kzr::cf::UrlParts parent = live->parts;
  parent.path = ParentURLPath(live->parts.path);
  parent.query.reset();
  parent.fragment.reset();
  return kzr::cf::NewURL(kzr::cf::JoinUrl(parent), live->base);
}

// Writes the POSIX path of a file URL and a zero byte; false when the URL names no local path or
// the path does not fit in `maxBufLen` bytes.
Boolean CFURLGetFileSystemRepresentation(CFURLRef url, Boolean resolveAgainstBase, UInt8* buffer, CFIndex maxBufLen) {
  KZR_CF_CALL();
  const __CFURL* live = kzr::cf::Use<__CFURL>(url, __func__);
  std::string path;
  if (!live || !buffer || maxBufLen <= 0 || !FileSystemPath(live, resolveAgainstBase, &path)) return false;
  if (path.size() >= static_cast<size_t>(maxBufLen)) return false;
  std::memcpy(buffer, path.c_str(), path.size() + 1);
  return true;
}

// Fills `fsRef` for the object a file URL names (relative URLs resolved); false when it names no
// local path or no object is there.
Boolean CFURLGetFSRef(CFURLRef url, struct FSRef* fsRef) {
  KZR_CF_FAILABLE_CALL(false);
  const __CFURL* live = kzr::cf::Use<__CFURL>(url, __func__);
  if (live && !fsRef) kzr::cf::ReportMisuse(__func__, live, "NULL FSRef");
  std::string path;
  if (!live || !fsRef || !FileSystemPath(live, true, &path)) return false;
  return FSPathMakeRef(reinterpret_cast<const UInt8*>(path.c_str()), fsRef, nullptr) == noErr;
}

}  // extern "C"
