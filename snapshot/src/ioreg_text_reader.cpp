// Reading `ioreg` text (`ioreg -l`, any -p plane, with or without -w0) into the snapshot model:
// the entry lines with their tree drawing give the tree, the property lines between "{" and "}"
// the properties. Text around a tree (a prompt, a heading, mail or upload boundaries) is left
// out: a tree starts at an entry line without drawing and stops at a line that can be no line of
// it. Each tree that follows a "PLANE:" line is read into that plane; the trees of one file are
// joined by entry ID like files of one machine. An entry shown again under a further parent
// (same ID, name and class) is one entry with several parents; each place where the text shows
// it is a showing of its own, with its line and, where they differ, its properties. A dump cut
// off inside an entry's line or properties keeps that entry with what the dump shows of it,
// marked clipped, so that every line above it is drawn as the dump draws it.
#include "model_join.h"
#include "snapshot_error.h"
#include "snapshot_readers.h"
#include "text_around.h"
#include "text_drawing.h"
#include "text_entry_line.h"
#include "text_line_shapes.h"
#include "text_lines.h"
#include "text_tree_plane.h"
#include "text_values.h"
#include "utf8_text.h"

#include <array>
#include <algorithm>
#include <optional>
#include <set>
#include <unordered_map>

namespace kzr::snapshot {

namespace {

constexpr const char* kRootClass = "IORegistryEntry";

enum class Block { kNone, kOpen, kClosed, kSpaced };  // kSpaced: closed, and the line of drawing after "}" read

// An entry on the route from the top of the tree to the line being read.
struct OpenEntry {
  EntryIndex index = 0;
  std::string name;
  size_t line = 0;
  uint32_t showing = 0;   // its showing in the plane, made by this line
  bool created = false;   // this line added it to the model
  size_t lastChild = 0;   // where the child its showing placed last stands among its children, plus one
  bool own = false;       // its properties are the entry's own (its first showing), else the showing's
  Block block = Block::kNone;
};

// A "PLANE:" line, naming the plane of the tree right after it.
struct Heading {
  std::string plane;
  size_t line = 0;
};

std::string LineText(size_t line) { return "line " + std::to_string(line) + ": "; }

// The value's text as the dump shows it, where the registry cannot hold it as shown: a line
// clipped at ioreg's width (the text loaded, "$" included), and on one line data edited by hand,
// a value the grammar cannot read, text not in UTF-8 (the line's own bytes).
std::optional<std::string> ShownValue(const TextProperty& property, std::string_view content, bool moreLines) {
  if (property.clipped) {
    if (const auto* text = property.value.As<std::string>()) return *text;
    return std::nullopt;
  }
  const bool quirky = std::any_of(property.quirks.begin(), property.quirks.end(), [](const TextQuirk& quirk) { return quirk.kind != TextQuirk::kNotShown; });
  const size_t equals = content.find("\" = ", 1);
  if (!quirky || moreLines || property.lineTaken || equals == std::string_view::npos) return std::nullopt;
  return std::string(content.substr(equals + 4));
}

class IoregTextReader {
 public:
  IoregTextReader(std::string_view bytes, const SnapshotSource& source) : lines_(bytes), source_(source) {}

  RegistryModel Read(std::vector<std::string>& warnings, std::vector<TreePlane>& planes) {
    TextLine line;
    while (!cutOff_ && lines_.Next(line)) {
      if (inTree_) ReadTreeLine(line);
      else ReadOutsideLine(line);
    }
    EndTree(lines_.LastNumber());
    if (pendingHeading_) LeaveOutLine(pendingHeading_->line);  // no tree follows it
    if (entryLinesInFile_ == 0) throw SnapshotError(LineText(lines_.LastNumber()) + "the text holds no entry of an ioreg tree");
    if (wholeEntries_ == 0) throw SnapshotError("no whole entry before line " + std::to_string(endLine_) + " (the file is cut off)");
    if (std::optional<std::string> warning = linesLeftOut_.Warning()) warnings_.push_back(std::move(*warning));
    if (clippedLines_ > 0) {
      warnings_.push_back(LineText(firstClippedLine_) + std::to_string(clippedLines_) + (clippedLines_ == 1 ? " line is" : " lines are") +
                          " clipped at ioreg's width (\"$\"; ioreg -w0 prints them whole): their values load as the text shown");
    }
    WarnOfQuirks();
    warnings.insert(warnings.end(), warnings_.begin(), warnings_.end());
    planes = std::move(planesTold_);
    return std::move(whole_);
  }

 private:
  // A line outside any tree: blank, a heading, the first line of a tree, or text left out.
  void ReadOutsideLine(const TextLine& line) {
    const size_t drawing = DrawingLength(line.text);
    if (IsBlank(line.text.substr(drawing))) return;
    if (auto plane = PlaneOfLine(line.text)) {
      if (pendingHeading_) LeaveOutLine(pendingHeading_->line);
      pendingHeading_ = Heading{std::move(*plane), line.number};
      return;
    }
    if (drawing == 0 && IsEntryLine(line.text, line.ended)) {
      StartTree(line.number);
      return ReadTreeLine(line);
    }
    if (pendingHeading_) LeaveOutLine(pendingHeading_->line);
    pendingHeading_.reset();
    LeaveOutLine(line.number);
  }

  // Counts a line a person or a tool put around the trees.
  void LeaveOutLine(size_t line) { linesLeftOut_.Add(line); }

  void StartTree(size_t line) {
    section_ = RegistryModel();
    plane_ = section_.PlaneNamed("");  // named when the tree ends and tells its plane
    section_.entries.emplace_back();   // the registry root, until a line of the file is the root
    section_.entries[0].classChain = section_.InternClassChain({kRootClass});
    section_.entries[0].name = "Root";
    indexOfId_.clear();
    rootTaken_ = false;
    topLastChild_ = 0;
    blocksShown_ = false;
    heading_ = std::move(pendingHeading_);
    pendingHeading_.reset();
    treeLine_ = line;
    inTree_ = true;
  }

  // Ends the tree after `line`: an entry whose properties are not closed was cut off; a tree
  // whose drawing announces more entries was cut off between entries (one warning for one cut).
  void EndTree(size_t line) {
    if (!inTree_) return;
    inTree_ = false;
    endLine_ = line;
    const bool unclosed = !route_.empty() && route_.back().block == Block::kOpen;
    if (!route_.empty()) KeepWhereTheTreeEnds(line);
    MarkWhatTheDrawingShows();
    const size_t announcing = drawing_.End();
    if (announcing != 0 && !unclosed && !cutOff_) {
      warnings_.push_back(LineText(line) + "the tree ends before the entries that the drawing of line " + std::to_string(announcing) +
                          " announces (cut off?)");
    }
    while (!route_.empty()) CloseDeepest();
    const TreePlane plane = PlaneOfTree();
    if (planesRead_.count(plane.plane)) {
      throw SnapshotError(LineText(heading_ ? heading_->line : treeLine_) + "plane " + plane.plane +
                          " is given twice in this file (a \"PLANE:\" line before a tree names its plane)");
    }
    planesRead_.insert(plane.plane);
    planesTold_.push_back(plane);
    section_.planes[plane_] = plane.plane;
    JoinModel(whole_, std::move(section_));
  }

  // Keeps in the showing of the deepest entry where the tree ends among its lines, where the dump
  // shows less than all of them or ends inside the drawing alone of a line after them. An entry
  // inside whose properties it ends keeps those shown whole (and the one whose line the file ends
  // inside, as if ioreg had clipped it there), marked clipped; it is no whole entry.
  void KeepWhereTheTreeEnds(size_t line) {
    const OpenEntry& entry = route_.back();
    Showing& showing = section_.PlaceOf(entry.index, plane_).showings[entry.showing];
    if (showing.cutOff) return;  // the file ends inside its entry line
    DumpEnd end;
    static constexpr DumpEnd::Shown kShownByBlock[] = {DumpEnd::kLine, DumpEnd::kProperties, DumpEnd::kBlock, DumpEnd::kAll};
    end.shown = kShownByBlock[static_cast<size_t>(entry.block)];
    if (end.shown == DumpEnd::kLine && !blocksShown_) end.shown = DumpEnd::kAll;  // a dump without properties
    if (end.shown == DumpEnd::kProperties) {
      std::string warning = LineText(line) + "cut off inside the properties of \"" + entry.name + "\" (line " + std::to_string(entry.line) +
                            "): the entry keeps those shown whole, marked clipped";
      if (cutKey_) warning += ", and \"" + *cutKey_ + "\" as the text shown";
      warnings_.push_back(std::move(warning));
      end.propertyLine = std::move(cutLine_);
      --wholeEntries_;
    }
    if (drawingAtEnd_) {
      const size_t guides = 2 * (route_.size() - 1);  // the drawing of its entry line
      end.endsInDrawing = true;
      end.drawing = drawingAtEnd_->substr(std::min(guides, drawingAtEnd_->size()));
      end.guidesLacking = guides - std::min(guides, drawingAtEnd_->size());
    }
    cutKey_.reset();
    drawingAtEnd_.reset();
    if (end.shown != DumpEnd::kAll || end.endsInDrawing) showing.end = std::move(end);
  }

  // The showings of the entries open where the tree ends keep the later siblings and children
  // that their drawing shows (where the dump is cut off, the model holds none of them).
  void MarkWhatTheDrawingShows() {
    for (size_t depth = 0; depth < route_.size(); ++depth) {
      Showing& showing = section_.PlaceOf(route_[depth].index, plane_).showings[route_[depth].showing];
      showing.laterSiblingDrawn = drawing_.DrawsLaterSibling(depth);
      showing.childrenDrawn = drawing_.DrawsChildren(depth);
    }
  }

  // The plane the tree shows: its heading's, unless the root's list of planes lacks it (the
  // heading is then a line a person added); else the plane given with the file; else
  // IODeviceTree for a device tree, IOService for any other.
  TreePlane PlaneOfTree() {
    if (heading_ && RootListsPlane(section_, heading_->plane)) {
      return {heading_->plane, "its line " + std::to_string(heading_->line) + " \"" + heading_->plane + ":\""};
    }
    if (heading_) LeaveOutLine(heading_->line);
    if (!source_.plane.empty()) return {source_.plane, ""};
    if (!IsDeviceTree(section_, plane_)) return {kDefaultPlane, "the plane of a file named without one"};
    warnings_.push_back(LineText(treeLine_) + ReadAsDeviceTree(source_.path));
    return {kDeviceTreePlane, "its tree is a device tree"};
  }

  void ReadTreeLine(const TextLine& line) {
    const std::string_view prefix = line.text.substr(0, DrawingLength(line.text));
    const std::string_view content = line.text.substr(prefix.size());
    if (IsBlank(content)) return ReadBlankLine(line);
    if (PlaneOfLine(line.text) || !HasTreeShape(prefix, content, line.ended)) {
      EndTree(line.number - 1);
      return ReadOutsideLine(line);
    }
    const std::string_view trimmed = WithoutTrailingBlanks(content);
    if (!line.ended && trimmed != "{" && trimmed != "}") {
      CutOff(line, prefix, content);
    } else if (IsEntryLine(content, true)) {
      ReadEntryLine(line, prefix, content.substr(4), false);
    } else if (content[0] == '{' || content[0] == '}' || content[0] == '"') {
      ReadOwnLine(line, prefix, content);
    } else {
      CountClipped(line.number);  // a line clipped inside its drawing
    }
  }

  // A line of drawing alone: the one after an entry's "}", or the start of a line that the file
  // ends inside.
  void ReadBlankLine(const TextLine& line) {
    if (!line.ended && line.text.find_first_not_of(" |") == std::string_view::npos) drawingAtEnd_ = std::string(line.text);
    if (line.ended && route_.back().block == Block::kClosed) route_.back().block = Block::kSpaced;
  }

  void CountClipped(size_t line) {
    if (clippedLines_++ == 0) firstClippedLine_ = line;
  }

  // `place`: where in the line ("under \"key\"").
  void CountQuirk(const TextQuirk& quirk, const std::string& place) {
    QuirkTally& tally = quirks_[quirk.kind];
    if (tally.count++ == 0) {
      tally.firstLine = quirk.line;
      tally.firstPlace = place;
    }
  }

  void CountQuirks(const TextProperty& property) {
    for (const TextQuirk& quirk : property.quirks) CountQuirk(quirk, "under \"" + property.key + "\"");
  }

  // One warning a kind of quirk met, with the first place and how many.
  void WarnOfQuirks() {
    static constexpr const char* kWhat[] = {
        " shown as nothing (ioreg could not print them): each loads as a value not known, which host code receives as nil",
        " of data not in hex nor texts (edited by hand before sharing?): each loads as a String of the text shown",
        " that cannot be read: each loads as a String of the text shown",
        " not in UTF-8: read as Mac OS Roman, the encoding the Mac printed them in",
    };
    static constexpr const char* kCounted[] = {" value", " value", " value", " text"};
    for (size_t kind = 0; kind < quirks_.size(); ++kind) {
      const QuirkTally& tally = quirks_[kind];
      if (tally.count == 0) continue;
      warnings_.push_back(LineText(tally.firstLine) + std::to_string(tally.count) + kCounted[kind] + (tally.count == 1 ? "" : "s") +
                          " (the first " + tally.firstPlace + ")" + kWhat[kind]);
    }
  }

  // The last line, cut off before its line end. A cut entry line is kept as an entry with what it
  // shows, as a line that ioreg clipped there; so is a cut property line, whose entry the tree
  // then ends inside the properties of (EndTree warns of it).
  void CutOff(const TextLine& line, std::string_view prefix, std::string_view content) {
    cutOff_ = true;
    if (IsEntryLine(content, false)) {
      warnings_.push_back(LineText(line.number) + "cut off inside this entry line: the entry keeps what it shows, marked clipped");
      ReadEntryLine(line, prefix, content.substr(std::min<size_t>(4, content.size())), true);
    } else if (content[0] == '"') {
      ReadOwnLine(line, prefix, content);
    } else if (route_.back().block != Block::kOpen) {
      warnings_.push_back(LineText(line.number) + "the file is cut off inside this line");
    }
  }

  // Closes the deepest entry of the route: a showing whose properties are the entry's own keeps none.
  void CloseDeepest() {
    const OpenEntry& entry = route_.back();
    Showing& showing = section_.PlaceOf(entry.index, plane_).showings[entry.showing];
    const ModelEntry& model = section_.entries[entry.index];
    if (showing.properties && showing.properties->properties == model.properties && showing.properties->shownValues == model.shownValues) {
      showing.properties.reset();
    }
    route_.pop_back();
  }

  // An entry line; `cut`: the file ends inside it, which is read as if ioreg had clipped it there.
  void ReadEntryLine(const TextLine& line, std::string_view prefix, std::string_view rest, bool cut) {
    const std::string_view legible = cut ? WithoutCutCharacter(rest) : rest;
    const bool clipped = cut || (!rest.empty() && rest.back() == '$');
    if (clipped && !cut) CountClipped(line.number);
    const bool macRoman = !IsValidUtf8(legible);  // a name printed in the Mac's own encoding
    std::string shown = macRoman ? MacRomanToUtf8(legible) : std::string(legible);
    if (cut) shown += '$';
    TextEntry entry;
    try {
      entry = ReadTextEntry(shown, clipped);
    } catch (const SnapshotError& error) {
      throw SnapshotError(LineText(line.number) + error.what());
    }
    if (macRoman) CountQuirk({TextQuirk::kNotUtf8, line.number}, "in the entry line of \"" + entry.name + "\"");
    const size_t depth = prefix.size() / 2;
    if (depth == 0 && entry.classChain.front() == kRootClass && rootTaken_) {
      EndTree(line.number - 1);  // a second root: the tree of another dump starts here
      StartTree(line.number);
    }
    // An entry line closes every entry deeper than it; none of them, nor the entry it goes under,
    // may have its properties open (only the deepest entry's properties are ever open where a
    // tree ends).
    while (route_.size() > depth) {
      if (route_.back().block == Block::kOpen) throw NotClosed(line.number, route_.back());
      CloseDeepest();
    }
    if (!route_.empty() && route_.back().block == Block::kOpen) throw NotClosed(line.number, route_.back());
    drawing_.Entry(depth, prefix, line.number);
    ++entryLinesInFile_;
    if (!cut) ++wholeEntries_;
    const std::string_view asShown = cut ? line.text.substr(prefix.size()) : rest;  // a cut line: all of it after the drawing
    route_.push_back(Place(entry, depth, line.number, Showing{0, 0, std::string(asShown), cut, false, false, std::nullopt}));
  }

  SnapshotError NotClosed(size_t line, const OpenEntry& entry) const {
    return SnapshotError(LineText(line) + "the properties of \"" + entry.name + "\" (line " + std::to_string(entry.line) +
                         ") are not closed with \"}\"");
  }

  // Where the entry goes: the root, a top-level entry under the root, or a child of the entry
  // above; `showing` is its showing there, which this places below its parent's.
  OpenEntry Place(const TextEntry& entry, size_t depth, size_t line, Showing showing) {
    OpenEntry open{0, entry.name, line};
    if (depth == 0 && entry.classChain.front() == kRootClass) {
      rootTaken_ = true;
      Describe(section_.root, entry);
      open.own = true;
      open.index = section_.root;
      showing.parent = section_.root;
    } else {
      OpenEntry* parent = depth > 0 ? &route_[depth - 1] : nullptr;
      showing.parent = parent ? parent->index : section_.root;
      showing.parentShowing = parent ? parent->showing : 0;
      open.index = EntryOf(entry, line, open.created);
      open.own = open.created;
      Attach(open, showing.parent, parent ? parent->lastChild : topLastChild_);
    }
    if (!open.own && !showing.cutOff) showing.properties.emplace();  // read here; dropped when they are the entry's own
    std::vector<Showing>& showings = section_.PlaceOf(open.index, plane_).showings;
    open.showing = static_cast<uint32_t>(showings.size());
    showings.push_back(std::move(showing));
    return open;
  }

  // Makes the entry a child of `parent` where it is none yet, after the child that the parent's
  // showing placed last (so that a child that only a later showing shows stands where it showed
  // among the others). `lastChild` is where that one stands, plus one (0: none yet).
  void Attach(OpenEntry& open, EntryIndex parent, size_t& lastChild) {
    std::vector<EntryIndex>& siblings = section_.PlaceOf(parent, plane_).children;
    const auto found = open.created ? siblings.end() : std::find(siblings.begin(), siblings.end(), open.index);
    const bool attach = found == siblings.end();
    const size_t at = attach ? std::min(lastChild, siblings.size()) : static_cast<size_t>(found - siblings.begin());
    if (attach) siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(at), open.index);
    lastChild = at + 1;
  }

  // The entry of that ID seen before, or a new one (`created`).
  EntryIndex EntryOf(const TextEntry& entry, size_t line, bool& created) {
    const auto seen = entry.id != 0 ? indexOfId_.find(entry.id) : indexOfId_.end();
    created = seen == indexOfId_.end();
    if (!created) {
      const ModelEntry& first = section_.entries[seen->second];
      if (first.name == entry.name && section_.ClassOf(seen->second) == entry.classChain.front()) return seen->second;
      throw SnapshotError(LineText(line) + "two entries have ID " + std::to_string(entry.id) + ": \"" + first.name + "\" and \"" +
                          entry.name + "\"");
    }
    section_.entries.emplace_back();
    Describe(static_cast<EntryIndex>(section_.entries.size() - 1), entry);
    return static_cast<EntryIndex>(section_.entries.size() - 1);
  }

  void Describe(EntryIndex index, const TextEntry& entry) {
    ModelEntry& model = section_.entries[index];
    model.name = entry.name;
    model.classChain = section_.InternClassChain(entry.classChain);
    model.id = entry.id;
    model.status = entry.status;
    model.retainCount = entry.retainCount;
    model.busyState = entry.busyState;
    if (entry.id != 0) indexOfId_[entry.id] = index;
    if (!entry.location.empty()) section_.PlaceOf(index, plane_).location = entry.location;
  }

  // "{", "}" or a property line of the deepest entry.
  void ReadOwnLine(const TextLine& line, std::string_view prefix, std::string_view content) {
    OpenEntry& entry = route_.back();
    const size_t own = 2 * (route_.size() + 1);  // the drawing of the entry's own lines
    const bool property = content[0] == '"';
    if (prefix.size() != own + (property ? 2 : 0)) {
      throw SnapshotError(LineText(line.number) + "broken tree drawing: the line does not stand where the lines of the entry of line " +
                          std::to_string(entry.line) + " stand");
    }
    drawing_.EntryLine(prefix, line.number);
    if (property) return ReadProperty(line, prefix, content, entry);
    const bool opens = WithoutTrailingBlanks(content) == "{";
    if (opens && entry.block != Block::kNone) throw SnapshotError(LineText(line.number) + "a second \"{\" for one entry");
    if (!opens && entry.block != Block::kOpen) throw SnapshotError(LineText(line.number) + "\"}\" without \"{\"");
    entry.block = opens ? Block::kOpen : Block::kClosed;
    blocksShown_ = true;
  }

  // A property line of `entry`; one the file ends inside (before its line end, or inside a text
  // over several lines) is read as if ioreg had clipped it there, and ends the reading.
  void ReadProperty(const TextLine& line, std::string_view prefix, std::string_view content, OpenEntry& entry) {
    if (entry.block != Block::kOpen) throw SnapshotError(LineText(line.number) + "a property line outside \"{\" and \"}\"");
    const bool cut = !line.ended;
    const std::string clippedHere = cut && content.back() != '$' ? std::string(content) + "$" : std::string();
    std::string lines(content);  // the lines of the property as the dump shows them
    TextProperty property = ReadTextProperty(clippedHere.empty() ? content : clippedHere, line.number, std::string(prefix),
                                             [this, &lines](TextLine& next) {
                                               if (!lines_.Next(next)) return false;
                                               lines.append("\n").append(next.text);
                                               return true;
                                             });
    if (property.lineTaken) lines_.Unread();
    const bool moreLines = lines.size() > content.size();  // the value ran past its line
    if (cut || property.cutOff) {
      cutOff_ = true;
      cutLine_ = std::move(lines);
      cutKey_ = property.key;
    } else if (property.clipped) {
      CountClipped(line.number);
    }
    CountQuirks(property);
    ModelEntry& model = section_.entries[entry.index];
    std::optional<ShownProperties>& shown = section_.PlaceOf(entry.index, plane_).showings[entry.showing].properties;
    PropertyValue& properties = entry.own ? model.properties : shown->properties;
    auto& shownValues = entry.own ? model.shownValues : shown->shownValues;
    if (const std::optional<std::string> text = ShownValue(property, content, moreLines)) shownValues.emplace_back(property.key, *text);
    properties.As<PropertyDictionary>()->emplace_back(std::move(property.key), std::move(property.value));
  }

  TextLines lines_;
  const SnapshotSource& source_;
  TreeDrawing drawing_;
  std::vector<OpenEntry> route_;
  RegistryModel section_;  // the tree being read
  PlaneIndex plane_ = 0;
  std::unordered_map<uint64_t, EntryIndex> indexOfId_;
  bool rootTaken_ = false;
  bool blocksShown_ = false;  // the tree shows the properties of its entries ("{" lines)
  size_t topLastChild_ = 0;  // lastChild of the root, for top-level entries without a root line
  bool inTree_ = false;
  size_t treeLine_ = 0;    // the tree's first entry line
  std::optional<Heading> heading_;         // of the tree being read
  std::optional<Heading> pendingHeading_;  // of the tree that may follow
  RegistryModel whole_;
  std::set<std::string> planesRead_;
  std::vector<TreePlane> planesTold_;
  std::vector<std::string> warnings_;
  LinesLeftOut linesLeftOut_{"the tree"};
  size_t entryLinesInFile_ = 0;
  size_t wholeEntries_ = 0;  // entry lines read whole, with their properties
  size_t endLine_ = 0;       // where the last tree ended
  size_t clippedLines_ = 0;
  size_t firstClippedLine_ = 0;
  struct QuirkTally {
    size_t count = 0;
    size_t firstLine = 0;
    std::string firstPlace;
  };
  std::array<QuirkTally, 4> quirks_;  // by TextQuirk::Kind
  bool cutOff_ = false;
  std::string cutLine_;                // where the file ends inside a property line: what the dump shows of it
  std::optional<std::string> cutKey_;  // and that property's key, as read
  std::optional<std::string> drawingAtEnd_;  // the last line, where it is drawing alone and cut off
};

}  // namespace

RegistryModel ReadIoregText(std::string_view bytes, const SnapshotSource& source, std::vector<std::string>& warnings,
                            std::vector<TreePlane>& planes) {
  return IoregTextReader(bytes, source).Read(warnings, planes);
}

bool LooksLikeIoregText(std::string_view bytes) {
  const TextLine first = FirstNonBlankLine(bytes);
  if (IsEntryLine(first.text, true)) return true;
  const size_t plist = bytes.find("<plist");
  if (bytes.substr(0, plist).find("\n+-o ") != std::string_view::npos) return true;  // a tree before any property list
  return PlaneOfLine(first.text) && plist == std::string_view::npos;  // a heading before an `ioreg -a` list is text around it
}

}  // namespace kzr::snapshot
