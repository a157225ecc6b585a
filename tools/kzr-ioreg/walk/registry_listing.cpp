// Listing a plane's entries under paths of their own as the walk meets them.
#include "walk/registry_listing.h"

#include <unordered_map>

#include "walk/path_component.h"
#include "walk/tree_walk.h"

namespace kzr::ioreg {
namespace {

class ListingSink : public TreeSink {
 public:
  ListingSink(RegistryReader& reader, const std::string& plane) : reader_(reader), plane_(plane), components_(reader) {}

  void Enter(const host::ObjectRef& node, const TreePlace& place) override {
    std::string path = plane_ + ":/";
    const std::string component = components_.Of(node, place.depth);
    childBase_ = plane_ + ":";
    if (place.depth > 0) {
      Level& level = levels_.back();
      const bool platform = place.depth == 1 && level.entered++ == 0;
      path = Numbered(level.base + "/" + component);
      childBase_ = platform ? level.base : path;
    }
    entries_.push_back({path, node ? reader_.Properties(node) : ReceivedValue()});
  }
  void BeginChildren() override { levels_.push_back({childBase_}); }
  void EndChildren() override { levels_.pop_back(); }
  void Leave() override {}

  std::vector<ListedEntry> Take() { return std::move(entries_); }

 private:
  struct Level {
    std::string base;  // what the paths of the children start with
    size_t entered = 0;
  };

  // The path, with "[n]" where it is met for the n-th time.
  std::string Numbered(std::string path) {
    const size_t times = ++timesMet_[path];
    return times == 1 ? path : path + "[" + std::to_string(times) + "]";
  }

  RegistryReader& reader_;
  std::string plane_;
  WalkComponents components_;
  std::vector<Level> levels_;
  std::string childBase_;  // of the node entered last
  std::unordered_map<std::string, size_t> timesMet_;
  std::vector<ListedEntry> entries_;
};

}  // namespace

std::vector<ListedEntry> ListEntries(RegistryReader& reader, const std::string& plane, host::ObjectRef root) {
  ListingSink sink(reader, plane);
  WalkTree(reader, std::move(root), std::nullopt, sink);
  return sink.Take();
}

}  // namespace kzr::ioreg
