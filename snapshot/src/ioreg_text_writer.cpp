// Writing one plane of a snapshot model as `ioreg -l` text: each entry's line with its tree
// drawing, then its properties between "{" and "}", then a line of drawing alone; an entry
// reached twice (it has several parents) is written under each, with its subtree.
#include <snapshot/snapshot_writer.h>

#include "text_value_writer.h"

#include <algorithm>
#include <cstdio>

namespace kzr::snapshot {

namespace {

// Where an entry is written: below which drawing, and whether a later sibling follows it.
struct Pending {
  EntryIndex entry;
  std::string drawing;
  bool laterSibling;
};

class IoregTextWriter {
 public:
  IoregTextWriter(const RegistryModel& model, PlaneIndex plane, TextForm form) : model_(model), plane_(plane), form_(form) {}

  std::string Write() {
    std::vector<Pending> pending{{model_.root, "", false}};
    while (!pending.empty()) {
      const Pending next = std::move(pending.back());
      pending.pop_back();
      const PlanePlace* place = model_.FindPlace(next.entry, plane_);
      const std::vector<EntryIndex> none;
      const std::vector<EntryIndex>& children = place ? place->children : none;
      const std::string own = next.drawing + (next.laterSibling ? "| " : "  ");
      WriteEntry(next, place, own + (children.empty() ? "  " : "| "));
      for (size_t i = children.size(); i-- > 0;) pending.push_back({children[i], own, i + 1 < children.size()});
    }
    return std::move(out_);
  }

 private:
  void WriteEntry(const Pending& pending, const PlanePlace* place, const std::string& ownDrawing) {
    const ModelEntry& entry = model_.entries[pending.entry];
    std::string label = model_.NameInPlane(pending.entry, plane_);
    if (place && !place->location.empty()) label += "@" + place->location;
    Line(pending.drawing + "+-o " + label + "  <class " + model_.ClassOf(pending.entry) + Attributes(pending.entry) + ">");
    Line(ownDrawing + "{");
    for (const auto& [key, value] : *entry.properties.As<PropertyDictionary>()) {
      Line(ownDrawing + "  \"" + key + "\" = " + TextOfValue(value));
    }
    Line(ownDrawing + "}");
    Line(ownDrawing);
  }

  std::string Attributes(EntryIndex index) const {
    const ModelEntry& entry = model_.entries[index];
    char id[32];
    std::snprintf(id, sizeof id, ", id 0x%llx", static_cast<unsigned long long>(entry.id));
    const std::vector<std::string>& chain = model_.classChains[entry.classChain];
    const bool service = std::find(chain.begin(), chain.end(), "IOService") != chain.end();
    std::string text = id;
    if (service || entry.busyState != 0) text += ", registered, matched, active, busy " + std::to_string(entry.busyState);
    return text + ", retain " + std::to_string(entry.retainCount);
  }

  // Appends `text`, one line for each of its own lines, each clipped at the form's width.
  void Line(std::string_view text) {
    for (size_t end = text.find('\n');; end = text.find('\n')) {
      out_ += ClippedLine(text.substr(0, end), form_.width);
      out_ += '\n';
      if (end == std::string_view::npos) return;
      text.remove_prefix(end + 1);
    }
  }

  const RegistryModel& model_;
  PlaneIndex plane_;
  TextForm form_;
  std::string out_;
};

}  // namespace

std::optional<std::string> IoregTextBytes(const RegistryModel& model, const std::string& plane, TextForm form) {
  const auto found = std::find(model.planes.begin(), model.planes.end(), plane);
  if (found == model.planes.end() || model.entries.empty()) return std::nullopt;
  return IoregTextWriter(model, static_cast<PlaneIndex>(found - model.planes.begin()), form).Write();
}

}  // namespace kzr::snapshot
