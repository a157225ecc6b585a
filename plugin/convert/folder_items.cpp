// FolderItemFromCFURL: an object that exists goes to the routes of existing objects, a missing
// one to the route through its folder, and when neither gives a FolderItem the URL's absolute
// text becomes a String Variant.
#include "convert/folder_items.h"

#include "convert/folder_item_routes.h"
#include "convert/owned_cf.h"
#include "frame/host_calls.h"
#include "text/owned_blocks.h"
#include "text/unicode_strings.h"

namespace {

// Borrows `url`; returns a String Variant of its absolute text that the caller owns, or nil.
REALobject StringVariantOfURL(CFURLRef url) {
  OwnedHostString text;
  {
    OwnedCF<CFURLRef> absolute(CFURLCopyAbsoluteURL(url));
    if (absolute == nullptr) return nullptr;
    text.reset(CFString2RBString(CFURLGetString(absolute.get())));
  }
  return text != nullptr ? REALStringToVariant(text.get()) : nullptr;
}

}  // namespace

// Borrows `url`; returns a FolderItem or a String Variant the caller owns, or nil.
REALobject FolderItemFromCFURL(CFURLRef url) {
  if (url == nullptr) return nullptr;
  FSRef item;
  REALobject folderItem = CFURLGetFSRef(url, &item) ? FolderItemOfExistingObject(item) : FolderItemOfMissingObject(url);
  return folderItem != nullptr ? folderItem : StringVariantOfURL(url);
}
