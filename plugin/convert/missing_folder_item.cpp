// The route for an object that does not exist yet: the folder that would hold it (which must
// exist) and its name, decomposed (form D) and cut to the 255 UTF-16 units a name may have.
#include <algorithm>

#include "convert/folder_item_routes.h"
#include "convert/owned_cf.h"
#include "frame/host_calls.h"

namespace {

constexpr CFIndex kLongestName = 255;

// Borrows `name`; returns a string the caller owns: a decomposed copy of it, or `name` itself
// with one retain more when no copy can be made.
CFStringRef DecomposedName(CFStringRef name) {
  CFMutableStringRef copy = CFStringCreateMutableCopy(kCFAllocatorDefault, 0, name);
  if (copy == nullptr) return static_cast<CFStringRef>(CFRetain(name));
  CFStringNormalize(copy, kCFStringNormalizationFormD);
  return copy;
}

// The first units of `name`, at most 255.
void FillName(CFStringRef name, HFSUniStr255* hfsName) {
  CFIndex length = std::clamp<CFIndex>(CFStringGetLength(name), 0, kLongestName);
  hfsName->length = static_cast<UInt16>(length);
  CFStringGetCharacters(name, CFRangeMake(0, length), hfsName->unicode);
}

}  // namespace

// Borrows `url`; returns a FolderItem the caller owns, or nil. Releases the decomposed name, the
// name and the parent URL, in that order.
REALobject FolderItemOfMissingObject(CFURLRef url) {
  OwnedCF<CFURLRef> parentURL(CFURLCreateCopyDeletingLastPathComponent(kCFAllocatorDefault, url));
  FSRef parent;
  if (parentURL == nullptr || !CFURLGetFSRef(parentURL.get(), &parent)) return nullptr;
  OwnedCF<CFStringRef> name(CFURLCopyLastPathComponent(url));
  if (name == nullptr) return nullptr;
  OwnedCF<CFStringRef> decomposed(DecomposedName(name.get()));
  HFSUniStr255 hfsName{};
  FillName(decomposed.get(), &hfsName);
  return REALFolderItemFromParentFSRef(&parent, &hfsName);
}
