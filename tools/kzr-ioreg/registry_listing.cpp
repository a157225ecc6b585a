// Listing a plane's entries under paths of their own as the walk meets them.
#include "registry_listing.h"

#include <unordered_map>

#include "text_tree_sink.h"
#include "tree_walk.h"

namespace kzr::ioreg {
namespace {

// The node's path component: its Name, or Name@location where its Path ends in one.
std::string ComponentOf(RegistryReader& reader, const host::ObjectRef& node) {
  const std::string name = TextOrNil(node ? reader.Text(node, "Name") : std::nullopt);
  if (!node) return name;
  const std::string path = reader.Text(node, "Path").value_or("");
  const std::string last = path.substr(path.find_last_of("/:") + 1);
  return last.compare(0, name.size() + 1, name + "@") == 0 ? last : name;
}

class ListingSink : public TreeSink {
 public:
  ListingSink(RegistryReader& reader, const std::string& plane) : reader_(reader), plane_(plane) {}

  void Enter(const host::ObjectRef& node, const TreePlace& place) override {
    std::string path = plane_ + ":/";
    childBase_ = plane_ + ":";
    if (place.depth > 0) {
      Level& level = levels_.back();
      const bool platform = place.depth == 1 && level.entered++ == 0;
      path = Numbered(level.base + "/" + ComponentOf(reader_, node));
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
