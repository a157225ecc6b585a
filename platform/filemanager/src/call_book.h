// The File Manager functions of the stand-in by name, each with its call count and fault
// countdown; every public function starts with EnterCall.
#ifndef KZR_FM_CALL_BOOK_H
#define KZR_FM_CALL_BOOK_H

namespace kzr::fm {

enum class Call { kFSPathMakeRef, kFSGetCatalogInfo, kFSRefMakePath };

// Counts a call; true when an armed fault fires on it, so that the call must fail.
bool EnterCall(Call call);

}  // namespace kzr::fm

#endif
