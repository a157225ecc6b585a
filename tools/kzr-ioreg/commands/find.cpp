// The find command: the plane walked from its root as tree walks it, each entry that passes the
// tests given shown as it is met: its Path a line (with -l its properties below it), or a node
// with its properties in a JSON array.
#include "commands/commands.h"
#include "filter/entry_filter.h"
#include "json/node_writer.h"
#include "text/node_writer.h"
#include "walk/snapshot_planes.h"

namespace kzr::ioreg {
namespace {

class FindSink : public TreeSink {
 public:
  FindSink(RegistryReader& reader, EntryFilter& filter, JsonWriter* json, bool properties, std::ostream& out)
      : reader_(reader), filter_(filter), json_(json), properties_(properties), out_(out) {}

  void Enter(const host::ObjectRef& node, const TreePlace&) override {
    if (!filter_.Matches(node)) return;
    ++found_;
    if (json_ != nullptr) {
      WriteNode(reader_, node, *json_, NodeDetail::kProperties);
    } else {
      WriteFoundEntryText(reader_, node, properties_, out_);
    }
  }
  void BeginChildren() override {}
  void EndChildren() override {}
  void Leave() override {}

  size_t found() const { return found_; }

 private:
  RegistryReader& reader_;
  EntryFilter& filter_;
  JsonWriter* json_;  // null for text
  bool properties_;   // text: each entry's properties too
  std::ostream& out_;
  size_t found_ = 0;
};

}  // namespace

int RunFind(RegistryReader& reader, const BrowserOptions& options, std::ostream& out, std::ostream& err) {
  if (!CheckPlane(reader, options.plane, err)) return kExitBadInput;
  host::ObjectRef root = RootOfPlane(reader, options.plane, err);
  if (!root) return kExitNotFound;
  EntryFilter filter(reader, options);
  JsonWriter json(out);
  if (options.json) json.BeginArray();
  FindSink sink(reader, filter, options.json ? &json : nullptr, options.properties, out);
  WalkTree(reader, std::move(root), std::nullopt, sink);
  if (options.json) json.EndArray();
  if (sink.found() != 0) return kExitSuccess;
  if (!options.json) err << "kzr-ioreg: no entry of " << options.plane << " passes the tests\n";
  return kExitNotFound;
}

}  // namespace kzr::ioreg
