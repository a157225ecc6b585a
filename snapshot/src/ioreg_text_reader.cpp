// Reading `ioreg` text (`ioreg -l`, any -p plane, with or without -w0) into the snapshot model:
// the entry lines with their tree drawing give the tree, the property lines between "{" and "}"
// the properties. Each tree that follows a "PLANE:" line is read into that plane; the trees
// of one file are joined by entry ID like files of one machine. An entry shown again under a
// further parent (same ID, name and class) is one entry with two parents.
#include "model_join.h"
#include "snapshot_error.h"
#include "snapshot_readers.h"
#include "text_drawing.h"
#include "text_entry_line.h"
#include "text_lines.h"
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

enum class Block { kNone, kOpen, kClosed };

// An entry on the route from the top of the tree to the line being read.
struct OpenEntry {
  EntryIndex index = 0;
  std::string name;
  size_t line = 0;
  bool created = false;   // this line added it to the model
  bool attached = false;  // this line added it to its parent's children
  bool read = false;      // its properties are read (not for an entry shown again)
  Block block = Block::kNone;
};

std::string LineText(size_t line) { return "line " + std::to_string(line) + ": "; }

// A line that names the plane of the tree after it: "IODeviceTree:".
std::optional<std::string> PlaneOfLine(std::string_view text) {
  const size_t end = text.find_last_not_of(" \t");
  if (end == std::string_view::npos || end == 0 || text[end] != ':') return std::nullopt;
  const std::string_view name = text.substr(0, end);
  for (char c : name) {
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return std::nullopt;
  }
  return std::string(name);
}

bool IsBlank(std::string_view content) {
  const size_t end = content.find_last_not_of(" \t");
  return end == std::string_view::npos || (end == 0 && content[0] == '|');
}

std::string_view WithoutTrailingBlanks(std::string_view text) { return text.substr(0, text.find_last_not_of(" \t") + 1); }

// What is left of a line clipped inside its drawing: "$", "|$", "+$", "+-$", "+-o$".
bool IsClippedDrawing(std::string_view content) {
  const std::string_view shown = content.substr(0, content.size() - 1);
  return shown.empty() || shown == "|" || std::string_view("+-o").substr(0, shown.size()) == shown;
}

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
  IoregTextReader(std::string_view bytes, const std::string& plane) : lines_(bytes) { StartSection(plane); }

  RegistryModel Read(std::vector<std::string>& warnings) {
    TextLine line;
    while (!cutOff_ && lines_.Next(line)) ReadLine(line);
    EndSection(lines_.LastNumber());
    if (whole_.entries.empty()) throw SnapshotError(LineText(lines_.LastNumber()) + "the text holds no entry of an ioreg tree");
    if (clippedLines_ > 0) {
      warnings_.push_back(LineText(firstClippedLine_) + std::to_string(clippedLines_) + (clippedLines_ == 1 ? " line is" : " lines are") +
                          " clipped at ioreg's width (\"$\"; ioreg -w0 prints them whole): their values load as the text shown");
    }
    WarnOfQuirks();
    warnings.insert(warnings.end(), warnings_.begin(), warnings_.end());
    return std::move(whole_);
  }

 private:
  void StartSection(const std::string& plane) {
    section_ = RegistryModel();
    plane_ = section_.PlaneNamed(plane);
    section_.entries.emplace_back();  // the registry root, until a line of the file is the root
    section_.entries[0].classChain = section_.InternClassChain({kRootClass});
    section_.entries[0].name = "Root";
    indexOfId_.clear();
    rootTaken_ = false;
    entryLines_ = 0;
  }

  // Ends the tree before `line`: an entry whose properties are not closed was cut off; a tree
  // whose drawing announces more entries was cut off between entries (one warning for one cut).
  void EndSection(size_t line) {
    const bool unclosed = !route_.empty() && route_.back().block == Block::kOpen;
    if (unclosed) {
      LeaveOut(LineText(line) + "the tree ends inside the properties of \"" + route_.back().name + "\" (line " +
               std::to_string(route_.back().line) + "), which is left out");
    }
    const size_t announcing = drawing_.End();
    if (announcing != 0 && !unclosed && !cutOff_) {
      warnings_.push_back(LineText(line) + "the tree ends before the entries that the drawing of line " + std::to_string(announcing) +
                          " announces (cut off?)");
    }
    route_.clear();
    if (entryLines_ == 0) return;
    planesRead_.insert(section_.planes[plane_]);
    JoinModel(whole_, std::move(section_));
  }

  void ReadLine(const TextLine& line) {
    const std::string_view prefix = line.text.substr(0, DrawingLength(line.text));
    const std::string_view content = line.text.substr(prefix.size());
    if (IsBlank(content)) return;
    if (const auto plane = PlaneOfLine(line.text)) {
      EndSection(line.number - 1);
      if (planesRead_.count(*plane)) throw SnapshotError(LineText(line.number) + "plane " + *plane + " is given twice in this file");
      StartSection(*plane);
    } else if (!line.ended && WithoutTrailingBlanks(content) != "}") {
      CutOff(line, content);
    } else if (content.substr(0, 4) == "+-o ") {
      ReadEntryLine(line, prefix, content.substr(4));
    } else if (content[0] == '{' || content[0] == '}' || content[0] == '"') {
      ReadOwnLine(line, prefix, content);
    } else if (content.back() == '$' && IsClippedDrawing(content)) {
      CountClipped(line.number);
    } else {
      throw SnapshotError(LineText(line.number) + "not a line of an ioreg tree");
    }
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

  // The last line, cut off before its line end: the entry it belongs to is left out.
  void CutOff(const TextLine& line, std::string_view content) {
    cutOff_ = true;
    if (std::string_view("+-o").substr(0, content.size()) == content.substr(0, 3)) {
      warnings_.push_back(LineText(line.number) + "the file is cut off inside this entry line; the entry is left out");
    } else if (content[0] == '"' && !route_.empty() && route_.back().block == Block::kOpen) {
      LeaveOut(LineText(line.number) + "the file is cut off inside the properties of \"" + route_.back().name + "\" (line " +
               std::to_string(route_.back().line) + "), which is left out");
    } else {
      warnings_.push_back(LineText(line.number) + "the file is cut off inside this line");
    }
  }

  // Takes the deepest entry of the route back out of the model (the root only loses its properties).
  void LeaveOut(const std::string& warning) {
    warnings_.push_back(warning);
    const OpenEntry& entry = route_.back();
    const EntryIndex parent = route_.size() > 1 ? route_[route_.size() - 2].index : 0;
    if (entry.attached) section_.PlaceOf(parent, plane_).children.pop_back();
    if (entry.created) {
      if (section_.entries.back().id != 0) indexOfId_.erase(section_.entries.back().id);
      section_.entries.pop_back();
    } else if (entry.index == 0 && entry.read) {
      section_.entries[0].properties = PropertyValue();
      section_.entries[0].shownValues.clear();
    }
    route_.pop_back();
  }

  void ReadEntryLine(const TextLine& line, std::string_view prefix, std::string_view rest) {
    const bool clipped = !rest.empty() && rest.back() == '$';
    if (clipped) CountClipped(line.number);
    const bool macRoman = !IsValidUtf8(rest);  // a name printed in the Mac's own encoding
    const std::string decoded = macRoman ? MacRomanToUtf8(rest) : std::string();
    TextEntry entry;
    try {
      entry = ReadTextEntry(macRoman ? std::string_view(decoded) : rest, clipped);
    } catch (const SnapshotError& error) {
      throw SnapshotError(LineText(line.number) + error.what());
    }
    if (macRoman) CountQuirk({TextQuirk::kNotUtf8, line.number}, "in the entry line of \"" + entry.name + "\"");
    const size_t depth = prefix.size() / 2;
    // An entry line closes every entry deeper than it; none of them, nor the entry it goes under,
    // may have its properties open (so an entry left out is always the last one made).
    while (route_.size() > depth) {
      if (route_.back().block == Block::kOpen) throw NotClosed(line.number, route_.back());
      route_.pop_back();
    }
    if (!route_.empty() && route_.back().block == Block::kOpen) throw NotClosed(line.number, route_.back());
    drawing_.Entry(depth, prefix, line.number);
    ++entryLines_;
    route_.push_back(Place(entry, depth, line.number));
    if (route_.back().read) section_.PlaceOf(route_.back().index, plane_).shownLine = rest;  // once per entry
  }

  SnapshotError NotClosed(size_t line, const OpenEntry& entry) const {
    return SnapshotError(LineText(line) + "the properties of \"" + entry.name + "\" (line " + std::to_string(entry.line) +
                         ") are not closed with \"}\"");
  }

  // Where the entry goes: the root, a top-level entry under the root, or a child of the entry above.
  OpenEntry Place(const TextEntry& entry, size_t depth, size_t line) {
    OpenEntry open{0, entry.name, line};
    if (depth == 0 && entry.classChain.front() == kRootClass) {
      if (rootTaken_) throw SnapshotError(LineText(line) + "a second entry is the registry root");
      rootTaken_ = true;
      Describe(0, entry);
      open.read = true;
      return open;
    }
    const OpenEntry* parent = depth > 0 ? &route_[depth - 1] : nullptr;
    if (parent && !parent->read) return open;  // below an entry shown again: all of it was read before
    const EntryIndex parentIndex = parent ? parent->index : 0;
    open.index = EntryOf(entry, line, open.created);
    open.read = open.created;
    open.attached = true;
    section_.PlaceOf(parentIndex, plane_).children.push_back(open.index);
    return open;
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
    if (route_.empty()) throw SnapshotError(LineText(line.number) + "a line of properties before the first entry");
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
    if (!opens && WithoutTrailingBlanks(content) != "}") throw SnapshotError(LineText(line.number) + "not a line of an ioreg tree");
    if (opens && entry.block != Block::kNone) throw SnapshotError(LineText(line.number) + "a second \"{\" for one entry");
    if (!opens && entry.block != Block::kOpen) throw SnapshotError(LineText(line.number) + "\"}\" without \"{\"");
    entry.block = opens ? Block::kOpen : Block::kClosed;
  }

  void ReadProperty(const TextLine& line, std::string_view prefix, std::string_view content, OpenEntry& entry) {
    if (entry.block != Block::kOpen) throw SnapshotError(LineText(line.number) + "a property line outside \"{\" and \"}\"");
    TextProperty property;
    bool moreLines = false;  // the value ran past its line
    try {
      property = ReadTextProperty(content, line.number, std::string(prefix), [this, &moreLines](TextLine& next) {
        moreLines = true;
        return lines_.Next(next);
      });
    } catch (const TextCutOff&) {
      cutOff_ = true;
      LeaveOut(LineText(lines_.LastNumber()) + "the file is cut off inside the properties of \"" + entry.name + "\" (line " +
               std::to_string(entry.line) + "), which is left out");
      return;
    }
    if (property.lineTaken) lines_.Unread();
    if (property.clipped) CountClipped(line.number);
    if (!entry.read) return;
    CountQuirks(property);
    ModelEntry& model = section_.entries[entry.index];
    if (const std::optional<std::string> shown = ShownValue(property, content, moreLines)) model.shownValues.emplace_back(property.key, *shown);
    model.properties.As<PropertyDictionary>()->emplace_back(std::move(property.key), std::move(property.value));
  }

  TextLines lines_;
  TreeDrawing drawing_;
  std::vector<OpenEntry> route_;
  RegistryModel section_;
  PlaneIndex plane_ = 0;
  std::unordered_map<uint64_t, EntryIndex> indexOfId_;
  bool rootTaken_ = false;
  size_t entryLines_ = 0;
  RegistryModel whole_;
  std::set<std::string> planesRead_;
  std::vector<std::string> warnings_;
  size_t clippedLines_ = 0;
  size_t firstClippedLine_ = 0;
  struct QuirkTally {
    size_t count = 0;
    size_t firstLine = 0;
    std::string firstPlace;
  };
  std::array<QuirkTally, 4> quirks_;  // by TextQuirk::Kind
  bool cutOff_ = false;
};

}  // namespace

RegistryModel ReadIoregText(std::string_view bytes, const std::string& plane, std::vector<std::string>& warnings) {
  return IoregTextReader(bytes, plane).Read(warnings);
}

bool LooksLikeIoregText(std::string_view bytes) {
  const TextLine first = FirstNonBlankLine(bytes);
  return PlaneOfLine(first.text).has_value() || first.text.substr(DrawingLength(first.text), 4) == "+-o ";
}

}  // namespace kzr::snapshot
