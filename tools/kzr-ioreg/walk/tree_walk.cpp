// The depth-first walk, with an explicit stack of children cursors (a registry may nest deeper
// than the call stack would allow).
#include "walk/tree_walk.h"

#include <vector>

namespace kzr::ioreg {
namespace {

class Walk {
 public:
  Walk(RegistryReader& reader, std::optional<uint32_t> maxDepth, TreeSink& sink)
      : reader_(reader), maxDepth_(maxDepth), sink_(sink) {}

  TreePlace PlaceAt(uint32_t depth, bool last) const { return {depth, last, maxDepth_ && depth >= *maxDepth_}; }

  // Shows `node` and, when it lies above the depth limit, opens its children; releases `node`.
  void Visit(host::ObjectRef node, const TreePlace& place) {
    sink_.Enter(node, place);
    if (!node || place.atDepthLimit) {
      sink_.Leave();
      return;
    }
    host::ObjectRef children = reader_.Children(node);
    node.reset();
    sink_.BeginChildren();
    open_.emplace_back(reader_.host(), std::move(children));
  }

  // Hands out the next child of the innermost open node, or closes that node when it has none left.
  void Step() {
    NodeCursor& cursor = open_.back();
    if (cursor.Done()) {
      open_.pop_back();
      sink_.EndChildren();
      sink_.Leave();
      return;
    }
    const TreePlace place = PlaceAt(static_cast<uint32_t>(open_.size()), cursor.NextIsLast());
    Visit(cursor.Next(), place);
  }

  bool Finished() const { return open_.empty(); }

 private:
  RegistryReader& reader_;
  std::optional<uint32_t> maxDepth_;
  TreeSink& sink_;
  std::vector<NodeCursor> open_;  // one per node whose children are being walked
};

}  // namespace

void WalkTree(RegistryReader& reader, host::ObjectRef start, std::optional<uint32_t> maxDepth, TreeSink& sink) {
  Walk walk(reader, maxDepth, sink);
  walk.Visit(std::move(start), walk.PlaceAt(0, true));
  while (!walk.Finished()) walk.Step();
}

}  // namespace kzr::ioreg
