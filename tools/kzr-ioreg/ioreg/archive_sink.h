// A tree walk printed as `ioreg -a` archives it: each entry a dictionary of its shown properties
// and the keys ioreg adds (IORegistryEntryName, IORegistryEntryLocation, IOObjectClass,
// IORegistryEntryID, IOObjectRetainCount, IOServiceBusyState, IOServiceBusyTime, IOServiceState,
// as far as the snapshot knows them), its children nested under "IORegistryEntryChildren"; keys
// sorted, as a property list's dictionaries are written. The key ioreg adds wins over a property
// of the same key.
#ifndef KZR_TOOLS_KZR_IOREG_IOREG_ARCHIVE_SINK_H
#define KZR_TOOLS_KZR_IOREG_IOREG_ARCHIVE_SINK_H

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "ioreg/model_cursor.h"
#include "ioreg/view.h"
#include "walk/tree_walk.h"

namespace kzr::ioreg {

class IoregArchiveSink : public TreeSink {
 public:
  // Each entry's dictionary at `depth` tabs and more for the levels below.
  IoregArchiveSink(const IoregView& view, ModelCursor cursor, std::ostream& out, unsigned depth)
      : view_(view), cursor_(std::move(cursor)), out_(out), topDepth_(depth) {}

  void Enter(const host::ObjectRef& node, const TreePlace& place) override;
  void BeginChildren() override { cursor_.BeginChildren(); }
  void EndChildren() override;
  void Leave() override;

 private:
  // A key with a CF value (borrowed from the properties held), a text or a number.
  using Member = std::pair<std::string, std::variant<CFTypeRef, std::string, int64_t>>;
  // An entry whose dictionary is open: the members that sort after its children, still to write.
  struct OpenEntry {
    std::unique_ptr<NodeCFProperties> properties;  // holds the values of `rest`
    std::vector<Member> rest;
    unsigned depth;
    bool written = false;  // its "<dict>" (none for a nil node)
    bool childrenOpened = false;
  };

  static void AppendMember(std::string& text, const Member& member, unsigned depth);

  const IoregView& view_;
  ModelCursor cursor_;
  std::ostream& out_;
  unsigned topDepth_;
  std::vector<OpenEntry> open_;
};

}  // namespace kzr::ioreg

#endif
