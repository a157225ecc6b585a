// The folder-item scene: its files, placeholders expanded into URLs and paths, and results read
// through host code's view of FolderItems and Variants.
#include "whitebox/folder_item_scene.h"

#include <cctype>
#include <cstring>

namespace kzr::whitebox {
namespace {

// Path bytes as a URL path writes them: all but letters, digits, "-._~/" escaped.
std::string EscapedPath(const std::string& path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string escaped;
  // The bytes are taken as unsigned, since isalnum is undefined for negative values and the shift
  // below must give an index from 0 to 15. 0xE9 gives 14 and 9, so "%E9".
  for (unsigned char c : path) {
    if (std::isalnum(c) || std::strchr("-._~/", c) != nullptr) {
      escaped.push_back(static_cast<char>(c));
    } else {
      escaped += {'%', kHex[c >> 4], kHex[c & 0xF]};
    }
  }
  return escaped;
}

void ReplaceAll(std::string* text, const std::string& placeholder, const std::string& replacement) {
  for (size_t at = text->find(placeholder); at != std::string::npos; at = text->find(placeholder, at)) {
    text->replace(at, placeholder.size(), replacement);
    // The search goes on behind the inserted text, so a replacement that contains the placeholder
    // is not expanded again and the loop ends.
    at += replacement.size();
  }
}

}  // namespace

FolderItemScene::FolderItemScene() {
  folder_.MakeFile("file.txt");
  folder_.MakeFolder("dir");
  folder_.MakeFile("caf\xE9");
  folder_.MakeFile("a\x01\x1F" "b");
  deep_ = folder_.MakeDeepFolder(std::string(200, 'd'), 4200);
  folder_.MakeFileIn(deep_, "leaf.txt");
  // Folders of 3,840 to 4,040 path bytes leave room for names of at most 255 bytes that end the
  // paths at 4,095 and 4,096 bytes.
  const std::string edge = folder_.MakeDeepFolder(std::string(200, 'e'), 3840);
  path4095_ = folder_.MakeFileIn(edge, std::string(4095 - edge.size() - 1, 'f'));
  path4096_ = folder_.MakeFileIn(edge, std::string(4096 - edge.size() - 1, 'g'));
}

std::string FolderItemScene::Expand(const std::string& pattern, bool asURL) const {
  std::string text = pattern;
  ReplaceAll(&text, "{deep}", asURL ? EscapedPath(deep_) : deep_);
  ReplaceAll(&text, "{path4095}", asURL ? EscapedPath(path4095_) : path4095_);
  ReplaceAll(&text, "{path4096}", asURL ? EscapedPath(path4096_) : path4096_);
  ReplaceAll(&text, "{dir}", asURL ? EscapedPath(folder_.path()) : folder_.path());
  return text;
}

// Returns a new URL the caller owns, or null.
OwnedURL FolderItemScene::MakeURL(const std::string& pattern, const char* base) const {
  // The base is expanded and made by this same method, without a base of its own. It may be
  // released on return because the new URL keeps its own reference.
  OwnedURL baseURL = base != nullptr ? MakeURL(base) : nullptr;
  std::string text = Expand(pattern, true);
  CFStringRef string = CFStringCreateWithBytes(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(text.data()),
                                               static_cast<CFIndex>(text.size()), kCFStringEncodingUTF8, false);
  // A null base makes the text stand alone. Text that is no valid URL gives null, which the caller
  // has to check.
  OwnedURL url(string != nullptr ? CFURLCreateWithString(kCFAllocatorDefault, string, baseURL.get()) : nullptr);
  if (string != nullptr) CFRelease(string);
  return url;
}

HostValue FolderItemScene::Read(host::Host& host, REALobject result) {
  // From here the lock belongs to `owned`, which gives it back on every return below.
  host::ObjectRef owned = host::ObjectRef::Adopt(reinterpret_cast<host::HostObject*>(result));
  if (!owned) return {};
  if (host.ClassName(owned) == "FolderItem") {
    bool exists = host.GetProperty(owned, "Exists").boolean();
    return {exists ? HostValue::Kind::kExistingItem : HostValue::Kind::kMissingItem,
            host.GetProperty(owned, "NativePath").text()};
  }
  // A Variant that holds something other than a string falls through and is reported as kOther
  // with the value "Variant".
  if (host.ClassName(owned) == "Variant") {
    host::Value variant = host.VariantValue(owned);
    if (variant.kind() == host::Value::Kind::kString) return {HostValue::Kind::kStringVariant, variant.text()};
  }
  return {HostValue::Kind::kOther, host.ClassName(owned)};
}

}  // namespace kzr::whitebox
