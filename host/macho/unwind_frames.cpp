// Reading Darwin's records with the object's own addresses (the bytes as the assembler wrote
// them: pc-relative pointers, which only a difference relocation to the field itself may touch),
// and writing each record again in the image's terms.
#include "macho/unwind_frames.h"

#include <cstring>
#include <map>

#include "macho/cfa_instructions.h"
#include "macho/load_error.h"
#include "macho/relocations.h"

extern "C" void __register_frame(void* begin);  // libgcc's unwinder: a .eh_frame ended by a zero word

namespace kzr::host::macho {
namespace {

constexpr uint8_t kPointerAbsolute = 0x00, kPointerPcRelative = 0x10, kPointerIndirect = 0x80, kPointerOmit = 0xff;

// What an FDE takes from its CIE, and where the CIE went in the converted frames.
struct CieFacts {
  size_t convertedAt = 0;
  uint8_t fdeEncoding = kPointerAbsolute;
  uint8_t lsdaEncoding = kPointerOmit;
  bool augmented = false;  // "z": each FDE has augmentation data
};

// A record of one object's __eh_frame, read with the object's addresses.
class RecordReader {
 public:
  RecordReader(std::string_view bytes, uint32_t objectAddress, const std::string& where)
      : bytes_(bytes), objectAddress_(objectAddress), where_(where) {}

  size_t at = 0;

  uint8_t Byte() { return static_cast<uint8_t>(Take(1)[0]); }
  uint32_t Word() {
    uint32_t value;
    std::memcpy(&value, Take(4).data(), 4);
    return value;
  }
  std::string_view Take(size_t count) {
    if (bytes_.size() - at < count) FailLoad(where_, "an __eh_frame record runs past its end");
    at += count;
    return bytes_.substr(at - count, count);
  }
  uint64_t Number() { return ReadUnsignedLeb(bytes_, at, where_); }
  std::string_view Leb() {
    const size_t start = at;
    ReadUnsignedLeb(bytes_, at, where_);
    return bytes_.substr(start, at - start);
  }
  std::string_view Rest() { return Take(bytes_.size() - at); }
  // The object address a pointer in `encoding` points at (4-byte forms, absolute or pc-relative).
  uint32_t Pointer(uint8_t encoding) {
    const uint8_t form = encoding & 0x0f, application = encoding & 0x70;
    if ((form != 0x00 && form != 0x03 && form != 0x0b) || (application != kPointerAbsolute && application != kPointerPcRelative)) {
      FailLoad(where_, "an __eh_frame pointer in encoding " + Hex(encoding) + ", which the loader does not read");
    }
    const uint32_t field = objectAddress_ + static_cast<uint32_t>(at);
    const uint32_t value = Word();
    return application == kPointerPcRelative ? field + value : value;
  }

 private:
  std::string_view bytes_;
  uint32_t objectAddress_;  // of the first byte of `bytes_`
  const std::string& where_;
};

class FrameWriter {
 public:
  std::vector<uint8_t> bytes;

  size_t Begin() {
    const size_t start = bytes.size();
    Word(0);  // the length, set by End
    return start;
  }
  void End(size_t start) {
    while ((bytes.size() - start) % 4 != 0) bytes.push_back(0);  // DW_CFA_nop
    const uint32_t length = static_cast<uint32_t>(bytes.size() - start - 4);
    std::memcpy(bytes.data() + start, &length, 4);
  }
  void Word(uint32_t value) {
    const auto* raw = reinterpret_cast<const uint8_t*>(&value);
    bytes.insert(bytes.end(), raw, raw + 4);
  }
  void Append(std::string_view raw) { bytes.insert(bytes.end(), raw.begin(), raw.end()); }
};

// Only pc-relative differences whose second term is the field itself: then the bytes as written
// already give, with the object's addresses, what the field points at.
void CheckRelocations(const ObjectSection& section, const std::string& where) {
  for (size_t i = 0; i < section.relocations.size(); i += 2) {
    const Fixup fixup = DecodeRelocation(section.relocations[i]);
    const Fixup pair = i + 1 < section.relocations.size() ? DecodeRelocation(section.relocations[i + 1]) : Fixup{};
    const bool difference = fixup.type == kRelocationSectionDifference || fixup.type == kRelocationLocalSectionDifference;
    if (!difference || !fixup.scattered || !pair.scattered || pair.type != kRelocationPair ||
        pair.objectAddress != section.header.address + fixup.offset) {
      FailLoad(where, RelocationKindName(fixup.type) + " at " + Hex(fixup.offset) + ": the loader reads only pc-relative pointers there");
    }
  }
}

// The word that the slot at `objectAddress` holds in the image (an indirect pointer's slot,
// filled when the symbols were bound); the slot must lie whole in one mapped section.
uint32_t SlotValue(const MachObject& object, uint32_t objectAddress, const std::string& where) {
  const ObjectSection& section = object.SectionHolding(objectAddress, "the personality pointer's slot");
  if (section.header.size - (objectAddress - section.header.address) < 4) FailLoad(where, "the personality pointer's slot runs past its section");
  uint32_t value;
  std::memcpy(&value, reinterpret_cast<const void*>(object.ImageAddress(objectAddress, "the personality pointer's slot")), 4);
  return value;
}

CieFacts ConvertCie(const MachObject& object, RecordReader& record, FrameWriter& out, const std::string& where) {
  CieFacts facts;
  facts.convertedAt = out.Begin();
  out.Word(0);  // a CIE
  const uint8_t version = record.Byte();
  std::string darwinAugmentation;
  for (char letter = static_cast<char>(record.Byte()); letter != '\0'; letter = static_cast<char>(record.Byte())) {
    darwinAugmentation += letter;
  }
  const std::string_view codeAlignment = record.Leb(), dataAlignment = record.Leb();
  const std::string_view returnRegister = version == 1 ? record.Take(1) : record.Leb();
  bool hasPersonality = false, signalFrame = false;
  uint32_t personality = 0;
  facts.augmented = !darwinAugmentation.empty() && darwinAugmentation[0] == 'z';
  if (facts.augmented) {
    record.Number();
    for (char letter : darwinAugmentation.substr(1)) {
      if (letter == 'P') {
        const uint8_t encoding = record.Byte();
        const uint32_t pointer = record.Pointer(encoding);
        personality = (encoding & kPointerIndirect) != 0 ? SlotValue(object, pointer, where)
                                                         : static_cast<uint32_t>(object.ImageAddress(pointer, "the personality routine"));
        hasPersonality = true;
      } else if (letter == 'L') {
        facts.lsdaEncoding = record.Byte();
      } else if (letter == 'R') {
        facts.fdeEncoding = record.Byte();
      } else if (letter == 'S') {
        signalFrame = true;
      } else {
        FailLoad(where, "a CIE of augmentation \"" + darwinAugmentation + "\", which the loader does not read");
      }
    }
  } else if (!darwinAugmentation.empty()) {
    FailLoad(where, "a CIE of augmentation \"" + darwinAugmentation + "\", which the loader does not read");
  }
  const bool hasLsda = facts.lsdaEncoding != kPointerOmit;
  out.bytes.push_back(version);
  out.Append(std::string("z") + (hasPersonality ? "P" : "") + (hasLsda ? "L" : "") + "R" + (signalFrame ? "S" : ""));
  out.bytes.push_back(0);
  out.Append(codeAlignment);
  out.Append(dataAlignment);
  out.Append(returnRegister);
  AppendUnsignedLeb((hasPersonality ? 5 : 0) + (hasLsda ? 1 : 0) + 1, out.bytes);
  if (hasPersonality) {
    out.bytes.push_back(kPointerAbsolute);
    out.Word(personality);
  }
  if (hasLsda) out.bytes.push_back(kPointerAbsolute);
  out.bytes.push_back(kPointerAbsolute);
  AppendRenumberedInstructions(record.Rest(), out.bytes, where);
  out.End(facts.convertedAt);
  return facts;
}

void ConvertFde(const MachObject& object, RecordReader& record, const CieFacts& cie, FrameWriter& out, const std::string& where) {
  const size_t start = out.Begin();
  out.Word(static_cast<uint32_t>(out.bytes.size() - cie.convertedAt));  // back to the CIE from this word
  out.Word(static_cast<uint32_t>(object.ImageAddress(record.Pointer(cie.fdeEncoding), "a frame's function")));
  out.Word(record.Word());  // the function's length
  uint32_t lsda = 0;
  if (cie.augmented) {
    const uint64_t length = record.Number();
    const size_t end = record.at + length;
    if (cie.lsdaEncoding != kPointerOmit) lsda = static_cast<uint32_t>(object.ImageAddress(record.Pointer(cie.lsdaEncoding), "a frame's LSDA"));
    if (end < record.at) FailLoad(where, "an FDE's augmentation is shorter than its LSDA pointer");
    record.Take(end - record.at);
  }
  const bool hasLsda = cie.lsdaEncoding != kPointerOmit;
  AppendUnsignedLeb(hasLsda ? 4 : 0, out.bytes);
  if (hasLsda) out.Word(lsda);
  AppendRenumberedInstructions(record.Rest(), out.bytes, where);
  out.End(start);
}

void ConvertSection(const MachObject& object, const ObjectSection& section, FrameWriter& out) {
  const std::string where = object.name + ": __TEXT,__eh_frame";
  CheckRelocations(section, where);
  std::map<size_t, CieFacts> cies;  // by offset in the section
  size_t at = 0;
  while (section.contents.size() - at >= 4) {
    uint32_t length;
    std::memcpy(&length, section.contents.data() + at, 4);
    if (length == 0) break;
    if (length == 0xffffffff || length > section.contents.size() - at - 4) FailLoad(where, "a record runs past the section");
    RecordReader record(section.contents.substr(at + 4, length), section.header.address + static_cast<uint32_t>(at + 4), where);
    const uint32_t id = record.Word();
    if (id == 0) {
      cies[at] = ConvertCie(object, record, out, where);
    } else {
      auto cie = cies.find(at + 4 - id);
      if (cie == cies.end()) FailLoad(where, "an FDE at " + Hex(static_cast<uint32_t>(at)) + " points at no CIE before it");
      ConvertFde(object, record, cie->second, out, where);
    }
    at += 4 + length;
  }
}

}  // namespace

std::vector<uint8_t> ConvertUnwindFrames(const std::vector<MachObject>& objects) {
  FrameWriter out;
  for (const MachObject& object : objects) {
    for (const ObjectSection& section : object.sections) {
      if (section.IsEhFrame()) ConvertSection(object, section, out);
    }
  }
  if (!out.bytes.empty()) out.Word(0);
  return std::move(out.bytes);
}

void RegisterUnwindFrames(const std::vector<uint8_t>& frames) {
  if (frames.empty()) return;
  // Never freed: the unwinder keeps reading the frames for as long as the image is mapped.
  auto* registered = new uint8_t[frames.size()];
  std::memcpy(registered, frames.data(), frames.size());
  __register_frame(registered);
}

}  // namespace kzr::host::macho
