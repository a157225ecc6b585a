// Writing an object in one pass once every part's size is known: the load commands first (one
// LC_SEGMENT with every section, LC_SYMTAB, LC_DYSYMTAB), then each part at a word's alignment.
#include "macho/macho_writer.h"

#include <cstdio>
#include <cstring>

namespace kzr::macho_test {
namespace {

using namespace kzr::host::macho;

uint32_t RoundUp(uint32_t value, uint32_t alignment) { return (value + alignment - 1) / alignment * alignment; }

template <typename T>
void Put(std::string& bytes, size_t at, const T& value) {
  if (bytes.size() < at + sizeof(T)) bytes.resize(at + sizeof(T));
  std::memcpy(bytes.data() + at, &value, sizeof(T));
}

template <typename T>
void Append(std::string& bytes, const T& value) {
  Put(bytes, bytes.size(), value);
}

void CopyName(char (&field)[16], const std::string& name) {
  std::memset(field, 0, sizeof field);
  std::memcpy(field, name.data(), name.size() < sizeof field ? name.size() : sizeof field);
}

bool IsZeroFill(const SectionPlan& section) {
  const uint32_t type = section.flags & kSectionTypeMask;
  return type == kZeroFill || type == kGigabyteZeroFill || type == kThreadLocalZeroFill;
}

uint32_t SizeOf(const SectionPlan& section) {
  return IsZeroFill(section) ? section.zeroFillBytes : static_cast<uint32_t>(section.bytes.size());
}

}  // namespace

RelocationEntry PlainRelocation(uint32_t offset, uint32_t type, bool external, uint32_t symbolOrSection, bool pcRelative,
                                uint32_t length) {
  return {static_cast<int32_t>(offset), (symbolOrSection & 0xffffff) | (uint32_t{pcRelative} << 24) | (length << 25) |
                                            (uint32_t{external} << 27) | (type << 28)};
}

RelocationEntry ScatteredRelocation(uint32_t offset, uint32_t type, uint32_t objectAddress, bool pcRelative, uint32_t length) {
  const uint32_t first = kScatteredRelocation | (uint32_t{pcRelative} << 30) | (length << 28) | (type << 24) | (offset & 0xffffff);
  return {static_cast<int32_t>(first), objectAddress};
}

uint8_t ObjectWriter::AddSection(SectionPlan section) {
  uint32_t address = 0;
  if (!sections_.empty()) address = addresses_.back() + SizeOf(sections_.back());
  addresses_.push_back(RoundUp(address, uint32_t{1} << (section.alignmentPower & 31)));
  sections_.push_back(std::move(section));
  return static_cast<uint8_t>(sections_.size());
}

uint32_t ObjectWriter::Address(uint8_t number, uint32_t offset) const { return addresses_.at(number - 1u) + offset; }

uint32_t ObjectWriter::Define(const std::string& name, uint8_t number, uint32_t offset, uint16_t description, uint8_t type) {
  return AddSymbol(name, {0, type, number, description, Address(number, offset)});
}

uint32_t ObjectWriter::Undefined(const std::string& name, uint16_t description) {
  return AddSymbol(name, {0, kSymbolUndefined | kSymbolExternal, 0, description, 0});
}

uint32_t ObjectWriter::AddSymbol(const std::string& name, SymbolEntry entry) {
  symbols_.push_back({name, entry});
  return static_cast<uint32_t>(symbols_.size() - 1);
}

WrittenObject ObjectWriter::Write() const {
  WrittenObject written;
  std::string& bytes = written.bytes;
  const uint32_t sectionCount = static_cast<uint32_t>(sections_.size());
  written.segmentCommandAt = sizeof(Header);
  written.symbolTableCommandAt = written.segmentCommandAt + sizeof(SegmentCommand) + sectionCount * sizeof(Section);
  written.dynamicSymbolsCommandAt = written.symbolTableCommandAt + sizeof(SymbolTableCommand);
  const uint32_t commandsEnd = static_cast<uint32_t>(written.dynamicSymbolsCommandAt + sizeof(DynamicSymbolTableCommand));

  // The parts after the commands, each at a word's alignment.
  uint32_t at = commandsEnd;
  std::vector<uint32_t> contentsAt, relocationsAt;
  for (const SectionPlan& section : sections_) {
    contentsAt.push_back(IsZeroFill(section) ? 0 : at);
    at = RoundUp(at + (IsZeroFill(section) ? 0 : SizeOf(section)), 4);
  }
  for (const SectionPlan& section : sections_) {
    relocationsAt.push_back(at);
    at += static_cast<uint32_t>(section.relocations.size() * sizeof(RelocationEntry));
  }
  const uint32_t indirectAt = at;
  at += static_cast<uint32_t>(indirect_.size() * 4);
  written.symbolsAt = at;
  at += static_cast<uint32_t>(symbols_.size() * sizeof(SymbolEntry));
  written.stringsAt = at;

  std::string strings(1, '\0');
  std::vector<SymbolEntry> entries;
  for (const NamedSymbol& symbol : symbols_) {
    SymbolEntry entry = symbol.entry;
    entry.nameOffset = static_cast<uint32_t>(strings.size());
    strings += symbol.name + '\0';
    entries.push_back(entry);
  }

  Header header = this->header;
  header.commandCount = 3;
  header.commandBytes = commandsEnd - static_cast<uint32_t>(sizeof(Header));
  Put(bytes, 0, header);

  SegmentCommand segment{};
  segment.command = kCommandSegment;
  segment.size = static_cast<uint32_t>(sizeof(SegmentCommand) + sectionCount * sizeof(Section));
  segment.memorySize = sections_.empty() ? 0 : addresses_.back() + SizeOf(sections_.back());
  segment.fileOffset = commandsEnd;
  segment.fileSize = indirectAt - commandsEnd;
  segment.maxProtection = segment.initialProtection = 7;
  segment.sectionCount = sectionCount;
  Put(bytes, written.segmentCommandAt, segment);
  for (uint32_t i = 0; i < sectionCount; ++i) {
    const SectionPlan& plan = sections_[i];
    Section section{};
    CopyName(section.name, plan.name);
    CopyName(section.segmentName, plan.segment);
    section.address = addresses_[i];
    section.size = SizeOf(plan);
    section.fileOffset = contentsAt[i];
    section.alignmentPower = plan.alignmentPower;
    section.relocationOffset = plan.relocations.empty() ? 0 : relocationsAt[i];
    section.relocationCount = static_cast<uint32_t>(plan.relocations.size());
    section.flags = plan.flags;
    section.reserved1 = plan.reserved1;
    const size_t headerAt = written.segmentCommandAt + sizeof(SegmentCommand) + i * sizeof(Section);
    written.sectionHeaderAt.push_back(headerAt);
    Put(bytes, headerAt, section);
  }
  Put(bytes, written.symbolTableCommandAt,
      SymbolTableCommand{kCommandSymbolTable, sizeof(SymbolTableCommand), static_cast<uint32_t>(written.symbolsAt),
                         static_cast<uint32_t>(symbols_.size()), static_cast<uint32_t>(written.stringsAt),
                         static_cast<uint32_t>(strings.size())});
  DynamicSymbolTableCommand dynamic{};
  dynamic.command = kCommandDynamicSymbols;
  dynamic.size = sizeof(DynamicSymbolTableCommand);
  dynamic.indirectSymbolOffset = indirect_.empty() ? 0 : indirectAt;
  dynamic.indirectSymbolCount = static_cast<uint32_t>(indirect_.size());
  Put(bytes, written.dynamicSymbolsCommandAt, dynamic);

  for (uint32_t i = 0; i < sectionCount; ++i) {
    const SectionPlan& plan = sections_[i];
    if (!IsZeroFill(plan)) {
      if (bytes.size() < contentsAt[i] + plan.bytes.size()) bytes.resize(contentsAt[i] + plan.bytes.size());
      std::memcpy(bytes.data() + contentsAt[i], plan.bytes.data(), plan.bytes.size());
    }
    for (size_t r = 0; r < plan.relocations.size(); ++r) Put(bytes, relocationsAt[i] + r * sizeof(RelocationEntry), plan.relocations[r]);
  }
  for (size_t i = 0; i < indirect_.size(); ++i) Put(bytes, indirectAt + i * 4, indirect_[i]);
  for (size_t i = 0; i < entries.size(); ++i) Put(bytes, written.symbolsAt + i * sizeof(SymbolEntry), entries[i]);
  bytes.resize(written.stringsAt);
  bytes += strings;
  return written;
}

std::string ArchiveOf(const std::vector<ArchiveMember>& members, bool tableOfContents) {
  std::string archive = "!<arch>\n";
  auto add = [&archive](const std::string& name, const std::string& bytes) {
    std::string paddedName = name;
    paddedName.resize(RoundUp(static_cast<uint32_t>(name.size() + 1), 4), '\0');  // as libtool pads it
    char header[61];
    std::snprintf(header, sizeof header, "%-16s%-12s%-6s%-6s%-8s%-10zu`\n", ("#1/" + std::to_string(paddedName.size())).c_str(),
                  "0", "0", "0", "100644", paddedName.size() + bytes.size());
    archive.append(header, 60);
    archive += paddedName + bytes;
    if (archive.size() % 2 != 0) archive += '\n';
  };
  if (tableOfContents) add("__.SYMDEF SORTED", std::string(8, '\0'));
  for (const ArchiveMember& member : members) add(member.name, member.bytes);
  return archive;
}

std::string Patched(std::string bytes, size_t offset, uint32_t value) {
  Put(bytes, offset, value);
  return bytes;
}

}  // namespace kzr::macho_test
