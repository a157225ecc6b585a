// The file system that the folder-item tests meet: a temporary folder holding a file, a folder,
// a file whose name is not UTF-8, one with control characters in its name, a file in folders
// nested past the system's 4,096-byte path limit, and two files whose paths are 4,095 and 4,096
// bytes long (the longest a 4,096-byte path buffer holds with its zero, and one byte more); with
// URLs written over it and the host values that a conversion gives, as host code reads them.
#ifndef KZR_TESTS_WHITEBOX_FOLDER_ITEM_SCENE_H
#define KZR_TESTS_WHITEBOX_FOLDER_ITEM_SCENE_H

#include <CoreFoundation/CoreFoundation.h>

#include <memory>
#include <string>
#include <type_traits>

#include "api/host.h"
#include "frame/host_abi.h"
#include "support/files/temporary_folder.h"
#include "whitebox/plugin_with_host.h"

namespace kzr::whitebox {

struct CFURLReleaser {
  void operator()(CFURLRef url) const {
    if (url != nullptr) CFRelease(url);
  }
};
using OwnedURL = std::unique_ptr<std::remove_pointer_t<CFURLRef>, CFURLReleaser>;

// What host code receives: its kind and, for a FolderItem, its path, for a String Variant, its
// text (the bytes as stored in both cases).
struct HostValue {
  enum class Kind { kNil, kExistingItem, kMissingItem, kStringVariant, kOther };
  Kind kind = Kind::kNil;
  std::string value;
};

class FolderItemScene {
 public:
  // Makes file.txt, dir/, "caf\xE9" (not UTF-8), "a\x01\x1F" "b", deep/.../leaf.txt and the
  // files of 4,095 and 4,096 path bytes.
  FolderItemScene();

  // `pattern` with "{dir}" and "{deep}" replaced by the scene's folder and its deep folder, and
  // "{path4095}" and "{path4096}" by the paths of those two files, as a URL writes them (`asURL`)
  // or as paths are.
  std::string Expand(const std::string& pattern, bool asURL) const;
  // Returns a new URL the caller owns of the expanded `pattern`, relative to the expanded `base`
  // when one is given; null when the text makes no URL.
  OwnedURL MakeURL(const std::string& pattern, const char* base = nullptr) const;

  // Takes over the lock of a conversion's result and reads it as host code would.
  static HostValue Read(host::Host& host, REALobject result);

  const std::string& path() const { return folder_.path(); }

 private:
  files::TemporaryFolder folder_;
  std::string deep_;
  std::string path4095_;
  std::string path4096_;
};

// The white-box fixture of tests that share one scene: made before the suite's first test and
// removed after its last (no test changes it).
class FolderItemSceneTest : public PluginWithHostTest {
 protected:
  static void SetUpTestSuite() { scene_ = new FolderItemScene; }
  static void TearDownTestSuite() {
    delete scene_;
    scene_ = nullptr;
  }
  static const FolderItemScene& scene() { return *scene_; }

 private:
  static inline FolderItemScene* scene_ = nullptr;
};

}  // namespace kzr::whitebox

#endif
