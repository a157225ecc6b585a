// Making and giving back ioreg's entry lines.
#include "ioreg/entry_line.h"

#include <cinttypes>
#include <cstdio>

namespace kzr::ioreg {
namespace {

// Produces an entry's line, either by editing the one a dump recorded or by composing it from the
// node and the model. IoregEntryLine takes the recorded line when the entry's place in the plane
// has one. ShownLine then uses the class mark to locate the name before it and the class after it,
// while MadeLine appends field by field. Both draw class chains from the ancestry in the context.
constexpr const char* kBold = "\033[1m";
constexpr const char* kPlain = "\033[0m";
constexpr std::string_view kClassMark = "  <class ";
constexpr uint64_t kNanosecondsPerMillisecond = 1000000;

std::string ChainText(const std::vector<std::string>& chain) {
  std::string text;
  for (const std::string& name : chain) text += (text.empty() ? "" : ":") + name;
  return text;
}

// ", registered, matched, active, busy 0 (12 ms)" of an entry whose state is known.
std::string ServiceText(const snapshot::EntryStatus& status, int32_t busy) {
  // The state is dereferenced untested, so callers must check it first. The inactive bit reads the
  // other way round from the other two: a state of 0 gives "!registered, !matched, active".
  const uint64_t state = *status.serviceState;
  std::string text = std::string(", ") + (state & snapshot::kServiceRegisteredState ? "" : "!") + "registered, " +
                     (state & snapshot::kServiceMatchedState ? "" : "!") + "matched, " +
                     (state & snapshot::kServiceInactiveState ? "!" : "") + "active, busy " + std::to_string(busy);
  // Milliseconds are rounded down: 12900000 ns shows as 12 ms and 400000 ns as 0 ms, while a time
  // of exactly 0 is left out.
  if (status.busyTimeNs && *status.busyTimeNs != 0) {
    text += " (" + std::to_string(*status.busyTimeNs / kNanosecondsPerMillisecond) + " ms)";
  }
  return text;
}

std::string MadeLine(RegistryReader& reader, const host::ObjectRef& node, snapshot::EntryIndex entry, const EntryLineContext& context) {
  const snapshot::ModelEntry& facts = context.model.entries[entry];
  const snapshot::PlanePlace* place = context.model.FindPlace(entry, context.plane);
  const std::string className = reader.Text(node, "IOClass").value_or("");
  std::string line = context.options.bold ? kBold + ShownName(reader, node) + kPlain : ShownName(reader, node);
  if (place && !place->location.empty()) line += "@" + place->location;
  line += kClassMark;
  line += context.options.inheritance ? ChainText(context.ancestry.ChainOf(className)) : className;
  if (facts.status.idKnown) {
    char id[32];
    std::snprintf(id, sizeof id, ", id 0x%" PRIx64, facts.id);
    line += id;
  }
  if (facts.status.serviceState) line += ServiceText(facts.status, reader.Integer(node, "Busy"));
  return line + ", retain " + std::to_string(reader.Integer(node, "RetainCount")) + ">";
}

// The dump's own line, with the chain where -i asks for it and the dump shows the class alone,
// and the name in bold where -b asks.
std::string ShownLine(const std::string& shown, snapshot::EntryIndex entry, const EntryLineContext& context) {
  std::string line = shown;
  // The last mark is taken, so the same text inside a name does not mislead the search.
  const size_t mark = line.rfind(kClassMark);
  if (mark == std::string::npos) return line;  // clipped before its class
  if (context.options.inheritance) {
    const size_t start = mark + kClassMark.size();
    const size_t end = line.find_first_of(",>:", start);
    // A colon means the dump already shows a chain. With no end character the class was cut short
    // and cannot be looked up, so both are left alone.
    if (end != std::string::npos && line[end] != ':') {
      line.replace(start, end - start, ChainText(context.ancestry.ChainOf(line.substr(start, end - start))));
    }
  }
  if (context.options.bold) {
    const snapshot::PlanePlace* place = context.model.FindPlace(entry, context.plane);
    // Counts the location and its "@": in "PCI0@0  <class " the mark is at 6 and the location
    // takes 2, so the name ends at 4.
    const size_t location = place ? place->location.size() + (place->location.empty() ? 0 : 1) : 0;
    const size_t nameEnd = mark >= location ? mark - location : mark;
    // The closing escape goes in first, because inserting at 0 would shift nameEnd.
    line.insert(nameEnd, kPlain);
    line.insert(0, kBold);
  }
  return line;
}

}  // namespace

std::string ShownName(RegistryReader& reader, const host::ObjectRef& node) { return reader.Text(node, "Name").value_or(""); }

std::string IoregEntryLine(RegistryReader& reader, const host::ObjectRef& node, snapshot::EntryIndex entry, const EntryLineContext& context) {
  const snapshot::PlanePlace* place = context.model.FindPlace(entry, context.plane);
  if (place && !place->shownLine.empty()) return ShownLine(place->shownLine, entry, context);
  return MadeLine(reader, node, entry, context);
}

}  // namespace kzr::ioreg
