// Writing diff's changes as text.
#include "text/diff_writer.h"

#include "reader/cf_value_text.h"
#include "text/value_text_writer.h"

namespace kzr::ioreg {
namespace {

// Writes the changes one entry at a time: WriteDiffText picks the line form by the entry's kind,
// and for a changed entry passes each property change on to WriteValueChange, which joins a mark,
// the key path and the value text. Each mark is three columns wide, so the key paths line up.
void WriteValueChange(const ValueChange& change, std::ostream& out) {
  const std::string path = KeyPathText(change.keyPath);
  const char* mark = change.kind == ValueChange::Kind::kRemoved ? "-  " : change.kind == ValueChange::Kind::kAdded ? "+  " : "   ";
  // A change with a member takes this form whatever its kind, which then shows only in the mark.
  if (change.member != nullptr) {
    std::string member;
    AppendIoregValue(member, change.member, false);
    out << mark << path << " has " << member << "\n";
  } else if (change.kind == ValueChange::Kind::kChanged) {
    out << mark << path << ": " << ValueText(*change.before) << " \xE2\x86\x92 " << ValueText(*change.after) << "\n";
  } else {
    // A removed or added value has one side to show; after must be set whenever before is null.
    out << mark << path << " = " << ValueText(change.before != nullptr ? *change.before : *change.after) << "\n";
  }
}

}  // namespace

std::string KeyPathText(const std::vector<KeyStep>& path) {
  std::string text;
  for (const KeyStep& step : path) {
    if (step.key == nullptr) {
      text += "[" + std::to_string(step.index) + "]";
    } else {
      // The first key gets no dot because text is still empty; a key after [0] does get one.
      text += (text.empty() ? "" : ".") + ValueText(*step.key);
    }
  }
  return text;
}

void WriteDiffText(const std::string& before, const std::string& after, const std::vector<EntryChange>& changes, std::ostream& out) {
  if (changes.empty()) return;
  out << "--- " << before << "\n+++ " << after << "\n";
  for (const EntryChange& change : changes) {
    switch (change.kind) {
      case EntryChange::Kind::kRemoved: out << "-" << change.path << "\n"; break;
      case EntryChange::Kind::kAdded: out << "+" << change.path << "\n"; break;
      case EntryChange::Kind::kChanged:
        out << "@@ " << change.path << " @@\n";
        for (const ValueChange& property : change.properties) WriteValueChange(property, out);
        break;
    }
  }
}

}  // namespace kzr::ioreg
