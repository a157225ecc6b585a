// The ioreg command: the snapshot printed as ioreg printed it on that Mac, with ioreg's options.
// The tree is walked through the plug-in (ServiceRoot or Root(plane), Children, each node's
// members and CFProperties); the model the snapshot was read into gives what no member holds.
#include <sys/ioctl.h>
#include <unistd.h>

#include <iostream>

#include "commands/commands.h"
#include "ioreg/archive_sink.h"
#include "ioreg/text_sink.h"
#include "ioreg/xml_value.h"
#include "loading/plane_name_check.h"
#include "loading/snapshot_arguments.h"
#include "walk/snapshot_planes.h"

namespace kzr::ioreg {
namespace {

// ioreg's default width: the terminal's where the output is one, else whole lines.
uint32_t DefaultWidth(const std::ostream& out) {
  if (&out != &std::cout || !isatty(STDOUT_FILENO)) return 0;
  winsize size{};
  return ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 ? size.ws_col : 80;
}

// -d counts the levels from 1, the start alone; the walk counts the levels below the start.
std::optional<uint32_t> LevelsBelow(const IoregOptions& options) {
  if (options.depth == 0) return std::nullopt;
  return options.depth - 1;
}

// Prints what a walk from `start` (the model's `entry`) shows, at `level` levels below the top.
class SubtreePrinter {
 public:
  SubtreePrinter(const IoregView& view, snapshot::PlaneIndex plane, std::ostream& out, uint32_t width)
      : view_(view), plane_(plane), out_(out), width_(width) {}

  void Print(host::ObjectRef start, snapshot::EntryIndex entry, size_t level) {
    ModelCursor cursor(view_.lines().model, plane_, entry);
    if (view_.options().archive) {
      IoregArchiveSink sink(view_, std::move(cursor), out_, static_cast<unsigned>(level));
      WalkTree(view_.reader(), std::move(start), LevelsBelow(view_.options()), sink);
    } else {
      IoregTextSink sink(view_, std::move(cursor), out_, width_, Indent(level));
      WalkTree(view_.reader(), std::move(start), LevelsBelow(view_.options()), sink);
    }
  }

  // The drawing left of an entry `level` levels down a path of single entries (-t's).
  static std::string Indent(size_t level) { return std::string(2 * level, ' '); }

  std::ostream& out() const { return out_; }
  uint32_t width() const { return width_; }

 private:
  const IoregView& view_;
  snapshot::PlaneIndex plane_;
  std::ostream& out_;
  uint32_t width_;
};

// -r: the walk that finds the entries matching the criteria and prints the subtree of each (not
// looking for further matches inside it), with -t the entries above it first; as an archive,
// the subtrees are the elements of one array.
class SubtreeSearch : public TreeSink {
 public:
  SubtreeSearch(const IoregView& view, ModelCursor cursor, SubtreePrinter& printer)
      : view_(view), cursor_(std::move(cursor)), printer_(printer) {}

  void Enter(const host::ObjectRef& node, const TreePlace& place) override {
    const snapshot::EntryIndex entry = cursor_.Enter(place);
    path_.resize(place.depth);
    if (insideMatch_ && place.depth > matchDepth_) return;
    insideMatch_ = false;
    std::unique_ptr<NodeCFProperties> properties;
    if (!view_.Matches(node, entry, properties)) {
      if (view_.options().treeLocation && node) path_.push_back(IoregEntryLine(view_.reader(), node, entry, view_.lines()));
      return;
    }
    insideMatch_ = true;
    matchDepth_ = place.depth;
    PrintMatch(node, entry);
  }
  void BeginChildren() override { cursor_.BeginChildren(); }
  void EndChildren() override { cursor_.EndChildren(); }
  void Leave() override {}

  // Ends the archive's array.
  void Finish() {
    if (!view_.options().archive) return;
    std::string text;
    AppendXmlTag(text, matches_ == 0 ? "<array/>" : "</array>", 0);
    printer_.out() << text;
  }

 private:
  void PrintMatch(const host::ObjectRef& node, snapshot::EntryIndex entry) {
    if (view_.options().archive) {
      if (matches_++ == 0) printer_.out() << "<array>\n";
      return printer_.Print(node, entry, 1);
    }
    ++matches_;
    const bool located = view_.options().treeLocation;
    for (size_t level = 0; located && level < path_.size(); ++level) {
      WriteClippedLine(printer_.out(), SubtreePrinter::Indent(level) + "+-o " + path_[level], printer_.width());
    }
    printer_.Print(node, entry, located ? path_.size() : 0);
  }

  const IoregView& view_;
  ModelCursor cursor_;
  SubtreePrinter& printer_;
  std::vector<std::string> path_;  // -t: the lines of the entries above the one entered
  bool insideMatch_ = false;
  uint32_t matchDepth_ = 0;
  size_t matches_ = 0;
};

std::optional<snapshot::PlaneIndex> PlaneOf(const snapshot::RegistryModel& model, const std::string& plane) {
  for (size_t i = 0; i < model.planes.size(); ++i) {
    if (model.planes[i] == plane) return static_cast<snapshot::PlaneIndex>(i);
  }
  return std::nullopt;
}

}  // namespace

int RunIoreg(RegistryReader& reader, const BrowserOptions& options, std::ostream& out, std::ostream& err) {
  const ParsedIoregOptions parsed = ParseIoregOptions(options.ioregArguments);
  if (!parsed.options) {
    err << "kzr-ioreg: ioreg: " << parsed.error << "\nkzr-ioreg ioreg --help\n";
    return kExitBadInput;
  }
  const IoregOptions& ioreg = *parsed.options;
  if (ioreg.help) {
    out << IoregUsageText();
    return kExitSuccess;
  }
  if (!CheckPlane(reader, ioreg.plane, err)) return kExitBadInput;
  const snapshot::RegistryModel& model = LoadedModel();
  const std::optional<snapshot::PlaneIndex> plane = PlaneOf(model, ioreg.plane);
  if (!plane) {  // the registry was filled from the model, so this is not met
    err << "kzr-ioreg: " << NoPlaneLine(ioreg.plane, " in the snapshot", model.planes) << "\n";
    return kExitBadInput;
  }
  host::ObjectRef root = RootOfPlane(reader, ioreg.plane, err);
  if (!root) return kExitNotFound;
  const ClassAncestry ancestry(model);
  const EntryLineContext lines{model, *plane, ancestry, ioreg};
  const IoregView view(reader, lines);
  SubtreePrinter printer(view, *plane, out, ioreg.width.value_or(DefaultWidth(out)));
  if (ioreg.archive) out << kXmlPlistHead;
  if (ioreg.subtrees && ioreg.HasCriteria()) {
    SubtreeSearch search(view, ModelCursor(model, *plane, model.root), printer);
    WalkTree(reader, std::move(root), std::nullopt, search);
    search.Finish();
  } else {
    printer.Print(std::move(root), model.root, 0);
  }
  if (ioreg.archive) out << kXmlPlistTail;
  return kExitSuccess;
}

}  // namespace kzr::ioreg
