// What the ioreg command's printers share: the entry lines' sources, whether an entry matches
// the criteria of -n, -c and -k, and whether its properties are shown.
#ifndef KZR_TOOLS_KZR_IOREG_IOREG_VIEW_H
#define KZR_TOOLS_KZR_IOREG_IOREG_VIEW_H

#include <memory>

#include "ioreg/entry_line.h"
#include "reader/node_cf_properties.h"

namespace kzr::ioreg {

class IoregView {
 public:
  IoregView(RegistryReader& reader, const EntryLineContext& lines) : reader_(reader), lines_(lines) {}

  RegistryReader& reader() const { return reader_; }
  const EntryLineContext& lines() const { return lines_; }
  const IoregOptions& options() const { return lines_.options; }

  // Whether the node (borrowed), the model's `entry`, passes every criterion given; false when
  // none is given. `properties` is read on first need and kept for the caller.
  bool Matches(const host::ObjectRef& node, snapshot::EntryIndex entry, std::unique_ptr<NodeCFProperties>& properties) const;
  // Whether the node's properties are shown (-l, or it matches); their dictionary then, read once.
  bool ShowsProperties(const host::ObjectRef& node, snapshot::EntryIndex entry, std::unique_ptr<NodeCFProperties>& properties) const;

 private:
  RegistryReader& reader_;
  const EntryLineContext& lines_;
};

}  // namespace kzr::ioreg

#endif
